// What a phone player meets around the fight, checked on an emulated phone: a wide
// touch screen (2.22:1, most phones sold today) in a browser context of its own (fresh
// storage, so nothing here touches the progress the other steps keep). The fight is
// reached by touch; then, during it, nothing is drawn on the side bars, the back key
// pauses it without leaving the page, a phone turned upright stops it (no steps, no
// hit points lost, held fingers let go), a hidden page suspends the audio context,
// the main menu's quit ends on a closing screen from which a tap starts again, and a
// page opened upright lays its menu out for the landscape it is then turned to.
// Run by web_test.js (runPhoneChecks), with its helpers.
'use strict';

const path = require('path');
const { Fingers, readProbe, findWidget, tapWidget, closeHelpIfShown, waitForProbe, sleep } = require('./touch_play');

// 800 x 360 CSS pixels (2.22:1) at 2 device pixels each: the canvas is 1600 x 720,
// the design area 1280 x 720 in its middle, bars of 160 pixels at each side.
const phone = { width: 800, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const upright = { width: 360, height: 800, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const bar = 160;        // device pixels
const edgeSlack = 1;    // pixels next to the design area's edge left out (scissor rounding)

const steps = () => Module._engine_step_count();
const animating = () => Module._engine_is_animating() === 1;
const audioState = () => {
  const sdl = Module.SDL2;
  return sdl && sdl.audioContext ? sdl.audioContext.state : 'none';
};

// The bars of a screenshot: every pixel's RGB, and the first that is not black.
function readBars(image) {
  const values = [];
  let dirty = null;
  for (let y = 0; y < image.height; y++) {
    for (let x = 0; x < image.width; x++) {
      if (x >= bar - edgeSlack && x < image.width - bar + edgeSlack) continue;
      const p = image.at(x, y);
      if (!dirty && (p[0] || p[1] || p[2])) dirty = `(${x}, ${y}) is ${p.join(',')}`;
      values.push(p[0], p[1], p[2]);
    }
  }
  return { values, dirty };
}

// A rough print of the design area, to see that the fight moved between two shots.
function canvasPrint(image) {
  const out = [];
  for (let y = 8; y < image.height; y += 16) {
    for (let x = bar + 8; x < image.width - bar; x += 16) out.push(image.at(x, y).join(','));
  }
  return out.join(' ');
}

async function runPhoneChecks({ browser, url, step, waitFor, openGame, decodePng, shotsDir, errors }) {
  const context = await browser.createBrowserContext();
  let page = null;
  let fingers = null;
  const shot = async (name) => decodePng(await page.screenshot(name ? { path: path.join(shotsDir, name) } : {}));
  const booted = () => window.kunoichiPage && kunoichiPage.firstFrameMs !== null && kunoichiPage.frames >= 30 &&
                       window.Module && Module._engine_step_count && Module._engine_step_count() > 0;
  const closeHelp = async () => {
    await closeHelpIfShown(page, fingers, 5000);
    await waitForProbe(page, 'the running fight', (q) => q.screen === 'Game' && q.fight && !q.fight.bossEntering, 10000);
  };

  try {
    await step('phone 2.22:1: into a fight by touch', async () => {
      // openGame opens its page through newPage(): a context has one too.
      const opener = { newPage: async () => { const p = await context.newPage(); await p.setViewport(phone); return p; } };
      page = await openGame(opener, url, errors);
      await waitFor(page, 'the first frames', booted, 60000);
      fingers = await Fingers.open(page);
      await tapWidget(page, fingers, 'start', 30000);
      await tapWidget(page, fingers, 'zone-beach01', 30000);
      await waitForProbe(page, 'the level map', (p) => findWidget(p, 'level00-normal'), 30000);
      await tapWidget(page, fingers, 'level00-normal', 1000);
      await tapWidget(page, fingers, 'fight', 10000);
      await waitForProbe(page, 'the fight', (p) => p.fight && ['Game', 'Help'].includes(p.screen), 60000);
      await closeHelp();
      const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
      if (canvas[0] !== 1600 || canvas[1] !== 720) throw new Error(`the canvas is ${canvas.join(' x ')}, not 1600 x 720`);
    });

    await step('phone 2.22:1: no pixel outside the design area changes during a fight', async () => {
      // She walks to the arena's right end and back to its left end (the camera stops
      // at both, where the scenery beyond the world would show), with foes coming in.
      const first = await shot('phone-fight-wide.png');
      const reference = readBars(first);
      if (reference.dirty) throw new Error('a bar pixel is not black at the start: ' + reference.dirty);
      const prints = new Set([canvasPrint(first)]);
      let shots = 1;
      for (const [control, ms] of [['moveRightButton', 4000], ['moveLeftButton', 7000]]) {
        const p = await readProbe(page);
        if (p.screen !== 'Game') throw new Error(`"${p.screen}" over the fight`);
        const w = findWidget(p, control);
        if (!w) throw new Error(`no ${control} in the fight`);
        const attack = findWidget(p, 'atkPowerButton');
        await fingers.press(1, { x: w.cx, y: w.cy });
        const end = Date.now() + ms;
        while (Date.now() < end) {
          // Blows on the way: hits, blood, kills and their words, dropped items.
          await fingers.tap(2, { x: attack.cx, y: attack.cy }, 30);
          await sleep(500);
          const image = await shot();
          shots++;
          const bars = readBars(image);
          if (bars.dirty) throw new Error(`a bar pixel changed during the fight (shot ${shots}): ${bars.dirty}`);
          prints.add(canvasPrint(image));
        }
        await fingers.lift(1);
      }
      // Then she fights the nearest foe until two fall: blood, kill words, drops.
      const fightEnd = Date.now() + 20000;
      let held = null;
      for (;;) {
        const p = await readProbe(page);
        if (p.screen !== 'Game' || !p.fight || p.fight.kills >= 2 || Date.now() > fightEnd) break;
        const dx = p.fight.targetDx;
        const want = dx === null || Math.abs(dx) <= 150 ? null : dx > 0 ? 'moveRightButton' : 'moveLeftButton';
        if (want !== held) {
          if (held) await fingers.lift(1);
          if (want) { const w = findWidget(p, want); await fingers.press(1, { x: w.cx, y: w.cy }); }
          held = want;
        }
        if (!want && dx !== null) {
          const a = findWidget(p, 'atkPowerButton');
          for (let i = 0; i < 3; i++) { await fingers.tap(2, { x: a.cx, y: a.cy }, 30); await sleep(120); }
        }
        const image = await shot();
        shots++;
        const bars = readBars(image);
        if (bars.dirty) throw new Error(`a bar pixel changed during the fight (shot ${shots}): ${bars.dirty}`);
        prints.add(canvasPrint(image));
      }
      if (held) await fingers.lift(1);
      await shot('phone-fight-wide-end.png');
      // The bars stayed black while the fight moved under the camera.
      if (prints.size < shots / 2) throw new Error(`the fight hardly moved (${prints.size} different frames of ${shots})`);
      const f = (await readProbe(page)).fight;
      return `${shots} screenshots, bars black in all, ${prints.size} different frames; she ended at x ${f.x.toFixed(0)}, ` +
             `${f.kills} kills, hp ${f.hp}/${f.hpMax}`;
    });

    await step('phone: the back key pauses the fight and does not leave the page', async () => {
      await closeHelp();
      const before = await page.evaluate(() => [location.href, kunoichiPage.started, history.length, kunoichiPage.backPresses]);
      // The browser's own back (the phone's back gesture or key).
      await page.goBack({ timeout: 3000 }).catch(() => {});
      const paused = await waitForProbe(page, 'the pause screen', (p) => p.screen === 'Pause', 5000);
      const after = await page.evaluate(() => [location.href, kunoichiPage.started, history.length, kunoichiPage.backPresses]);
      if (after[0] !== before[0] || after[1] !== before[1]) throw new Error(`the page was left: ${before} -> ${after}`);
      if (after[3] !== before[3] + 1) throw new Error(`${after[3] - before[3]} back presses reached the game`);
      const frame = paused.fight.frame;
      await sleep(1000);
      const still = await readProbe(page);
      if (still.fight.frame !== frame) throw new Error(`the fight went on under the pause (${frame} -> ${still.fight.frame})`);
      const dimmed = readBars(await shot('phone-pause-wide.png'));
      if (dimmed.dirty) throw new Error('the pause drew on a bar: ' + dimmed.dirty);
      // Back again is the pause screen's back: the fight goes on.
      await page.goBack({ timeout: 3000 }).catch(() => {});
      await waitForProbe(page, 'the fight again', (p) => p.screen === 'Game', 5000);
      const resumed = await page.evaluate(() => [location.href, kunoichiPage.started]);
      if (resumed[1] !== before[1]) throw new Error('the second back left the page');
      return `paused at fight frame ${frame}, still on ${after[0]}`;
    });

    await step('phone: upright mid-fight stops the steps and the hp; held fingers are let go', async () => {
      await closeHelp();
      const p = await readProbe(page);
      // A finger holds a move control as the phone turns.
      const w = findWidget(p, 'moveLeftButton');
      await fingers.press(1, { x: w.cx, y: w.cy });
      await waitForProbe(page, 'the move control held', (q) => q.fight.moveHeld === 'left', 3000);
      await page.setViewport(upright);
      await waitFor(page, 'the game to stop', () => Module._engine_is_animating() === 0, 3000);
      const turn = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
      if (turn === 'none') throw new Error('no "turn your phone" notice upright');
      const stopped = await page.evaluate(() => [Module._engine_step_count(), JSON.parse(Module.UTF8ToString(Module._kunoichi_probe())).fight]);
      await sleep(3000);
      const later = await page.evaluate(() => [Module._engine_step_count(), JSON.parse(Module.UTF8ToString(Module._kunoichi_probe())).fight]);
      const sound = await page.evaluate(audioState);
      if (later[0] !== stopped[0]) throw new Error(`the game stepped upright (${stopped[0]} -> ${later[0]})`);
      if (later[1].hp !== stopped[1].hp || later[1].frame !== stopped[1].frame) {
        throw new Error(`the fight went on upright: ${JSON.stringify(stopped[1])} -> ${JSON.stringify(later[1])}`);
      }
      if (sound === 'running') throw new Error('the sound plays on upright');
      await page.setViewport(phone);
      await waitFor(page, 'the game to go on', (n) => Module._engine_is_animating() === 1 && Module._engine_step_count() > n + 10,
                    10000, later[0]);
      // The finger still down from before the turn moves her no more.
      const back = await readProbe(page);
      await fingers.lift(1);
      if (back.fight.moveHeld) throw new Error(`the move control is still held after the turn: ${back.fight.moveHeld}`);
      return `steps ${stopped[0]} and hp ${stopped[1].hp} held for 3 s upright (audio ${sound})`;
    });

    await step('phone: the audio context is suspended while hidden', async () => {
      // The taps so far unlocked the sound.
      await waitFor(page, 'the audio context to run', () => Module.SDL2 && Module.SDL2.audioContext &&
                    Module.SDL2.audioContext.state === 'running', 10000);
      const other = await context.newPage();
      await other.goto('about:blank');
      await other.bringToFront();
      await waitFor(page, 'the page to be hidden', () => document.visibilityState === 'hidden', 5000);
      await waitFor(page, 'the audio context to be suspended', () => Module.SDL2.audioContext.state === 'suspended', 5000);
      await sleep(500);
      const still = await page.evaluate(audioState);
      if (still !== 'suspended') throw new Error(`the audio context went back to "${still}" while hidden`);
      await page.bringToFront();
      await other.close();
      await waitFor(page, 'the audio context to run again', () => Module.SDL2.audioContext.state === 'running', 5000);
      await waitFor(page, 'the game to go on', animating, 5000);
    });

    await step('phone: quit shows the closing screen and a tap starts again', async () => {
      // A fresh start of the page is on the main menu; its back key asks to quit.
      await page.reload({ waitUntil: 'load' });
      await waitFor(page, 'the first frames after reload', booted, 60000);
      fingers = await Fingers.open(page);
      await waitForProbe(page, 'the main menu', (p) => p.screen === 'Main' && findWidget(p, 'start'), 30000);
      // Before any tap, the back gesture reaches the game through a close watcher (which
      // a phone's Chromium hands it to first): it asks to quit, and the page stays.
      if (await page.evaluate(() => typeof CloseWatcher === 'function')) {
        const presses = await page.evaluate(() => kunoichiPage.backPresses);
        const watched = await page.evaluate(() => {
          if (!kunoichiPage.closeWatcher) return false;
          kunoichiPage.closeWatcher.requestClose();
          return true;
        });
        if (!watched) throw new Error('nothing holds the back gesture before the first tap');
        if (await page.evaluate(() => kunoichiPage.backPresses) !== presses + 1) throw new Error('the back before any tap missed the game');
        await answerQuit(page, fingers, 'no', 'the quit question from a back before any tap');
        await waitForProbe(page, 'the main menu after no', (p) => p.screen === 'Main' && findWidget(p, 'start'), 5000);
      }
      // Back from the settings (the first tap arms the back key: browsers skip history
      // entries a page makes without one), then back on the menu asks to quit.
      await tapWidget(page, fingers, 'settings', 5000);
      await waitForProbe(page, 'the settings', (p) => p.screen !== 'Main', 5000);
      await page.goBack({ timeout: 3000 }).catch(() => {});
      await waitForProbe(page, 'the main menu again', (p) => p.screen === 'Main' && findWidget(p, 'start'), 5000);
      await page.goBack({ timeout: 3000 }).catch(() => {});
      await answerQuit(page, fingers, 'yes', 'the quit question');
      await waitFor(page, 'the closing screen', () => kunoichiPage.ended &&
                    getComputedStyle(document.getElementById('closing')).display !== 'none', 10000);
      const frames = await page.evaluate(() => kunoichiPage.frames);
      await sleep(1000);
      const after = await page.evaluate(() => [kunoichiPage.frames, kunoichiPage.exitStatus, history.state]);
      if (after[0] !== frames) throw new Error(`the game still runs frames after the quit (${frames} -> ${after[0]})`);
      if (after[1] !== 0) throw new Error(`the game ended with status ${after[1]}`);
      if (after[2] && after[2].kunoichiBack) throw new Error('the back key still stays on the page after the quit');
      await page.screenshot({ path: path.join(shotsDir, 'phone-closing.png') });
      // A tap starts the game again.
      await Promise.all([page.waitForNavigation({ waitUntil: 'load', timeout: 30000 }),
                         fingers.tap(4, { x: phone.width / 2, y: phone.height / 2 })]);
      await waitFor(page, 'the game started again', booted, 60000);
      fingers = await Fingers.open(page);
      await waitForProbe(page, 'the main menu after starting again', (p) => p.screen === 'Main', 30000);
      if (errors.length) throw new Error('page errors: ' + errors.join(' | '));
      return 'closing screen shown, frames stopped, started again by a tap';
    });

    await step('phone: opened upright, the menu is laid out for the landscape it is turned to', async () => {
      await page.close();
      page = await context.newPage();
      await page.setViewport(upright);
      await page.goto(url, { waitUntil: 'load' });
      await waitFor(page, 'the game to start, in the background', () => window.kunoichiPage && kunoichiPage.running &&
                    Module._engine_is_animating() === 0, 60000);
      await sleep(1000);
      await page.setViewport(phone);
      await waitFor(page, 'the first frames after the turn', booted, 60000);
      const menu = await waitForProbe(page, 'the main menu', (p) => p.screen === 'Main' && findWidget(p, 'start'), 30000);
      await page.screenshot({ path: path.join(shotsDir, 'phone-opened-upright.png') });
      // The start area is the whole screen the menu was made for: the design area.
      const start = findWidget(menu, 'start');
      if (Math.abs(start.h - 720) > 4 || Math.abs(start.w - 1280) > 4) {
        throw new Error(`the start area is ${start.w} x ${start.h} canvas pixels, not the 1280 x 720 of the design area`);
      }
      return `start area ${start.w} x ${start.h} at (${start.x}, ${start.y})`;
    });
  } finally {
    await context.close().catch(() => {});
  }
}

// The quit question, answered; the rating prompt may come over it (it counts the
// questions asked), and is put off first.
async function answerQuit(page, fingers, answer, what) {
  const asked = await waitForProbe(page, what, (p) => p.screen === 'Dialog' || p.screen === 'RateDialog', 5000);
  if (asked.screen === 'RateDialog') {
    await tapWidget(page, fingers, 'later', 5000);
    await waitForProbe(page, what + ' under the rating prompt', (p) => p.screen === 'Dialog', 5000);
  }
  await tapWidget(page, fingers, answer, 5000);
}

module.exports = { runPhoneChecks };
