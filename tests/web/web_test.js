// Drives the browser build (build/web) in headless Chromium, as a player on a phone
// would: boot to the main menu, a tap on start, zone 0 level 0 won with two fingers,
// the page hidden and shown again, and a reload and a browser restart that must find
// the saved progress; how the page is delivered (page_delivery.js: the server's files,
// a cold load at phone speed, offline play); vibration on a blow, and none switched off
// (vibration.js). Prints figures (download sizes, time to the first frame, frames per
// second on the menu and in the fight) and saves screenshots in build/web-test/shots.
// The page's own first frame is checked against the game's (boot_screen.js).
//
// usage: node tests/web/web_test.js   (run by ./test web, which installs what it needs)
// env:   KUNOICHI_CHROMIUM  the browser (default: chromium on PATH)
'use strict';

const { spawn, execFileSync } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const { Fingers, readProbe, findWidget, tapWidget, waitForProbe, playFight } = require('./touch_play');
const delivery = require('./page_delivery');
const { replayShippedRecord } = require('./record_replay');
const { runPhoneChecks } = require('./phone_checks');
const { checkVibration } = require('./vibration');
const { checkBootScreen } = require('./boot_screen');

const root = path.resolve(__dirname, '..', '..');
const webDir = path.join(root, 'build', 'web');
const outDir = path.join(root, 'build', 'web-test');
const shotsDir = path.join(outDir, 'shots');
const viewport = { width: 1280, height: 720, hasTouch: true, isMobile: false };
const results = [];

function findChromium() {
  if (process.env.KUNOICHI_CHROMIUM) return process.env.KUNOICHI_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no Chromium found on PATH; set KUNOICHI_CHROMIUM');
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(page, what, fn, timeoutMs, arg) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await page.evaluate(fn, arg);
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await sleep(100);
  }
}

async function step(name, fn) {
  const started = Date.now();
  try {
    const note = await fn();
    results.push({ name, ok: true });
    console.log(`ok   ${name} (${Date.now() - started} ms)${note ? ': ' + note : ''}`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}: ${e.message}`);
  }
}

function skip(name, why) {
  results.push({ name, skipped: true });
  console.log(`skip ${name}: ${why}`);
}

function startServer(dir = webDir, port = 0) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'scripts', 'serve-web'), '--port', String(port), dir],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/Open (http:\/\/\S+)/);
      if (m) resolve({ server, url: m[1] });
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (status ${code})`)));
  });
}

async function launch(profile) {
  // The flags keep a closed network quiet; software GL stands in for a GPU.
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
  // Chromium refuses to start as root with its sandbox; users are not root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), args, userDataDir: profile,
                            defaultViewport: viewport, protocolTimeout: 120000 });
}

// The page, with every uncaught error and game abort collected.
async function openGame(browser, url, errors) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    // Chromium reports a touch event it delivered as uncancelable when a listener calls
    // preventDefault on it (it does so over the game's buttons, see docs/web.md); the
    // canvas takes no gestures (touch-action: none) and the fight step checks that no
    // emulated mouse event follows, so that notice is no error of the page.
    if (m.type() === 'error' && !/Failed to load resource/.test(m.text()) &&
        !/^Ignored attempt to cancel a touch(start|move|end) event with cancelable=false/.test(m.text())) errors.push(m.text());
  });
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

const booted = () => {
  const p = window.kunoichiPage;
  return p && p.firstFrameMs !== null && p.frames >= 30 && window.Module && Module._engine_step_count &&
         Module._engine_step_count() > 0 && p;
};
const saveIdle = () => Module.kunoichiSave && Module.kunoichiSave.isIdle();
const storeFile = '/persistent/kunoichi/kunoichi.db';

// The pixels of a screenshot (8-bit RGB or RGBA PNG, as Chromium writes them).
function decodePng(png) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unexpected PNG layout');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error('unexpected PNG colour type ' + body[9]);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const e = a + b - c, pa = Math.abs(e - a), pb = Math.abs(e - b), pc = Math.abs(e - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = (v + p) & 255;
    }
  }
  return { width, height, at: (x, y) => Array.from(out.subarray(y * stride + x * channels, y * stride + x * channels + 3)) };
}

// Mean brightness of a column of pixels (0 black .. 255 white).
function columnBrightness(image, x) {
  let sum = 0;
  for (let y = 0; y < image.height; y += 4) sum += image.at(x, y).reduce((s, v) => s + v, 0) / 3;
  return sum / Math.ceil(image.height / 4);
}

function hash(buffer) { return crypto.createHash('sha256').update(buffer).digest('hex').slice(0, 16); }

// Counts mouse events from here on (emulated ones after a touch would reach the game as
// a second press) and returns the frame counter, the clock and the game's busy time.
async function startFrameCount(page) {
  await page.evaluate(() => {
    window.mouseAfterTouch = 0;
    for (const type of ['mousedown', 'mouseup', 'click']) {
      document.getElementById('canvas').addEventListener(type, () => { window.mouseAfterTouch++; }, true);
    }
  });
  return page.evaluate(() => [kunoichiPage.frames, performance.now(), kunoichiPage.busyMs]);
}

async function main() {
  fs.rmSync(outDir + '/profile', { recursive: true, force: true });
  fs.mkdirSync(shotsDir, { recursive: true });
  delivery.printSizes(webDir);

  const { server, url } = await startServer();
  const profile = path.join(outDir, 'profile');
  let browser = await launch(profile);
  const errors = [];
  let page;
  let before = {};
  try {
    await step('the server serves the page only', () => delivery.checkServer(url, webDir));

    // The page's own first frame against the game's, on screens of three shapes, and upright.
    await checkBootScreen({ browser, url, step, waitFor, decodePng, shotsDir });

    await step('a cold load at phone speed', () => delivery.coldThrottledLoad(browser, url, shotsDir));

    await step('boot to the main menu', async () => {
      page = await openGame(browser, url, errors);
      const state = await waitFor(page, 'the first frames', booted, 60000);
      const isolated = await page.evaluate(() => crossOriginIsolated);
      if (!isolated) throw new Error('the page is not cross-origin isolated');
      const shot = await page.screenshot({ path: path.join(shotsDir, 'menu.png') });
      // A blank or one-colour canvas packs into a few kilobytes.
      if (shot.length < 20000) throw new Error(`the screenshot looks empty (${shot.length} bytes)`);
      if (errors.length) throw new Error('page errors: ' + errors.join(' | '));
      return `first frame after ${state.firstFrameMs.toFixed(0)} ms`;
    });

    await step('the packs download one at a time, in the order the player needs them', () =>
      delivery.checkDownloadOrder(page));

    await step('frames per second on the main menu', async () => {
      const flushes = await page.evaluate(() => Module.kunoichiSave.flushes);
      const f0 = await startFrameCount(page);
      await sleep(3000);
      const f1 = await page.evaluate(() => [kunoichiPage.frames, performance.now(), kunoichiPage.busyMs]);
      const fps = (f1[0] - f0[0]) / ((f1[1] - f0[1]) / 1000);
      const cost = (f1[2] - f0[2]) / Math.max(1, f1[0] - f0[0]);
      // A figure, not a goal: the rate depends on the machine and its load.
      if (!(fps > 0)) throw new Error('no frames in three seconds');
      return `${fps.toFixed(1)} frames per second, ${cost.toFixed(2)} ms of game code per frame`;
    });

    await step('the store is committed and flushed at launch', async () => {
      await waitFor(page, 'the save sync', saveIdle, 10000);
      const s = await page.evaluate(() => ({ flushes: Module.kunoichiSave.flushes, failures: Module.kunoichiSave.failures,
                                              size: Module.FS.stat('/persistent/kunoichi/kunoichi.db').size }));
      if (s.flushes < 1) throw new Error('no sync to IndexedDB after the store was created');
      if (s.failures) throw new Error(`${s.failures} failed syncs: ` + await page.evaluate(() => Module.kunoichiSave.lastError));
      return `${s.flushes} syncs, store ${s.size} bytes`;
    });

    await step('a tap on start', async () => {
      // The menu animates everywhere (its figures, the blinking start text), so a change
      // of pixels proves nothing: the game's own probe says which screen is on top.
      const fingers = await Fingers.open(page);
      await waitForProbe(page, 'the start area', (p) => p.screen === 'Main' && findWidget(p, 'start'), 30000);
      await sleep(500);
      const still = await readProbe(page);
      if (still.screen !== 'Main') throw new Error(`the menu gave way untouched, to "${still.screen}"`);
      await page.screenshot({ path: path.join(shotsDir, 'before-start.png') });
      await tapWidget(page, fingers, 'start', 1000);
      const next = await waitForProbe(page, 'the screen after the menu', (p) => p.screen !== 'Main', 10000);
      await sleep(700);
      await page.screenshot({ path: path.join(shotsDir, 'after-start.png') });
      return `"${next.screen}" after the tap`;
    });

    await step('a wider screen letterboxes, a resize is followed, portrait asks to turn', async () => {
      // 2:1 (wider than 1.8): the whole 1280 x 720 canvas with bars at the sides.
      await page.setViewport({ ...viewport, width: 1440, height: 720 });
      await sleep(800);
      const wide = decodePng(await page.screenshot({ path: path.join(shotsDir, 'wide-2to1.png') }));
      if (wide.width !== 1440) throw new Error(`the screenshot is ${wide.width} wide`);
      const bar = columnBrightness(wide, 20), middle = columnBrightness(wide, 720);
      if (bar > 3 || middle < 20) throw new Error(`no side bars on a 2:1 screen (edge ${bar.toFixed(1)}, middle ${middle.toFixed(1)})`);
      // Back to 16:9: the picture fills the width again.
      await page.setViewport(viewport);
      await sleep(800);
      const back = decodePng(await page.screenshot());
      if (columnBrightness(back, 20) < 5) throw new Error('the game did not follow the resize back to 16:9');
      // A phone held upright is asked to turn.
      await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
      await sleep(500);
      const turn = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
      await page.screenshot({ path: path.join(shotsDir, 'portrait.png') });
      await page.setViewport(viewport);
      await sleep(500);
      if (turn === 'none') throw new Error('no "turn your phone" notice in portrait');
    });

    await step('a fight of zone 0 level 0 played with two-finger touch', async () => {
      const fingers = await Fingers.open(page);
      if ((await readProbe(page)).screen === 'Main') await tapWidget(page, fingers, 'start', 30000);
      await tapWidget(page, fingers, 'zone-beach01', 30000);
      const map = await waitForProbe(page, 'the level map', (p) => findWidget(p, 'level00-normal'), 30000);
      if (findWidget(map, /^level01-/)) throw new Error('level 1 is open before level 0 is won');
      await tapWidget(page, fingers, 'level00-normal', 1000);
      await tapWidget(page, fingers, 'fight', 10000);
      await waitForProbe(page, 'the fight', (p) => p.fight && ['Game', 'Help'].includes(p.screen), 60000);

      const flushes = await page.evaluate(() => Module.kunoichiSave.flushes);
      const f0 = await startFrameCount(page);
      let shot = false;
      const seen = await playFight(page, fingers, 240000, async (p) => {
        if (!shot && p.fight.kills >= 2) {
          shot = true;
          await page.screenshot({ path: path.join(shotsDir, 'fight.png') });
        }
      });
      const f1 = await page.evaluate(() => [kunoichiPage.frames, performance.now(), kunoichiPage.busyMs]);
      const fps = (f1[0] - f0[0]) / ((f1[1] - f0[1]) / 1000);
      const cost = (f1[2] - f0[2]) / Math.max(1, f1[0] - f0[0]);

      const end = seen.last;
      if (end.hp <= 0 || end.enemiesRemaining !== 0) throw new Error('she lost: ' + JSON.stringify(end));
      if (!seen.helpClosed) throw new Error('the first fight opened without its help');
      // The second finger's presses took effect, and its blows landed, while the first
      // held a move control.
      if (seen.attacksWhileHeld < 1 || seen.hitsWhileHeld < 1) {
        throw new Error(`no attack landed while a move control was held: ${JSON.stringify(seen)}`);
      }
      for (const name of ['atkPowerButton', 'jumpButton', 'avatar']) {
        if (!seen.taps[name]) throw new Error(`${name} was never tapped: ${JSON.stringify(seen.taps)}`);
      }
      if (!Object.keys(seen.taps).some((n) => /^skill0[1-4]$/.test(n))) throw new Error('no skill was used');

      await waitForProbe(page, 'the victory screen', (p) => findWidget(p, 'map'), 30000);
      await sleep(1500); // its gold and experience count up
      await page.screenshot({ path: path.join(shotsDir, 'victory.png') });
      await tapWidget(page, fingers, 'map', 1000);
      const after = await waitForProbe(page, 'the level map again', (p) => findWidget(p, 'level00-normal'), 60000);
      if (!findWidget(after, /^level01-/)) throw new Error('level 1 is not open after the victory');
      // The victory's progress was committed, and the store flushed since the fight began.
      await waitFor(page, 'the save sync', (n) => Module.kunoichiSave.flushes > n && Module.kunoichiSave.isIdle(),
                    10000, flushes);
      const mice = await page.evaluate(() => window.mouseAfterTouch);
      if (mice) throw new Error(`${mice} emulated mouse events followed the touches`);
      if (errors.length) throw new Error('page errors: ' + errors.join(' | '));
      return `${end.kills} kills, hp ${end.hp}/${end.hpMax}, taps ${JSON.stringify(seen.taps)} ` +
             `(while a move control was held: taps ${JSON.stringify(seen.tapsWhileHeld)}, ${seen.attacksWhileHeld} attacks, ` +
             `${seen.hitsWhileHeld} blows landed, ${seen.killsWhileHeld} kills; ` +
             `${seen.sideChanges} changes of side); in the fight ${fps.toFixed(1)} frames per second, ` +
             `${cost.toFixed(2)} ms of game code per frame`;
    });

    await step('pause on hide, resume on show', async () => {
      const flushesBefore = await page.evaluate(() => Module.kunoichiSave.flushes);
      // A second tab in front hides the game's tab, as switching apps does on a phone.
      const other = await browser.newPage();
      await other.goto('about:blank');
      await other.bringToFront();
      await waitFor(page, 'the page to be hidden', () => document.visibilityState === 'hidden', 5000);
      const hidden = await page.evaluate(() => [Module._engine_is_animating(), Module._engine_step_count()]);
      if (hidden[0] !== 0) throw new Error('the game still animates while hidden');
      await sleep(500);
      const later = await page.evaluate(() => Module._engine_step_count());
      if (later !== hidden[1]) throw new Error(`the game stepped while hidden (${hidden[1]} -> ${later})`);
      await waitFor(page, 'the sync on hide', (n) => Module.kunoichiSave.flushes > n && Module.kunoichiSave.isIdle(),
                    5000, flushesBefore);
      await page.bringToFront();
      await other.close();
      await waitFor(page, 'the game to resume', (n) => Module._engine_is_animating() === 1 &&
                    Module._engine_step_count() > n + 10, 10000, later);
    });

    await step('reload: the saved progress is still there', async () => {
      await waitFor(page, 'the save sync', saveIdle, 10000);
      before = await page.evaluate((f) => Array.from(Module.FS.readFile(f)), storeFile);
      await page.reload({ waitUntil: 'load' });
      await waitFor(page, 'the first frames after reload', booted, 60000);
      const after = await page.evaluate((f) => Array.from(Module.FS.readFile(f)), storeFile);
      if (hash(Buffer.from(after)) !== hash(Buffer.from(before))) throw new Error('the store differs after reload');
      if (errors.length) throw new Error('page errors: ' + errors.join(' | '));
      return `store ${after.length} bytes, same content`;
    });

    await step('browser restart: the saved progress is still there', async () => {
      await browser.close();
      browser = await launch(profile);
      page = await openGame(browser, url, errors);
      await waitFor(page, 'the first frames after restart', booted, 60000);
      const after = await page.evaluate((f) => Array.from(Module.FS.readFile(f)), storeFile);
      if (hash(Buffer.from(after)) !== hash(Buffer.from(before))) throw new Error('the store differs after restart');
      // The won level shows: the next one is open on the level map.
      const fingers = await Fingers.open(page);
      await tapWidget(page, fingers, 'start', 30000);
      await tapWidget(page, fingers, 'zone-beach01', 30000);
      const map = await waitForProbe(page, 'the level map', (p) => findWidget(p, 'level00-normal'), 30000);
      await page.screenshot({ path: path.join(shotsDir, 'levels-after-restart.png') });
      if (!findWidget(map, /^level01-/)) throw new Error('level 1 is not open after the restart');
      if (errors.length) throw new Error('page errors: ' + errors.join(' | '));
      return 'level 1 of zone 0 open';
    });

    await step('the shipped record replays to its hash', () => replayShippedRecord(browser, url, root));

    // On an emulated wide phone, in a context of its own: bars, back, upright, sound, quit.
    await runPhoneChecks({ browser, url, step, waitFor, openGame, decodePng, shotsDir, errors });

    // A spy in place of navigator.vibrate, in a context of its own: on and off.
    await checkVibration({ browser, url, step, waitFor, booted, errors });

    await step('offline: a reload without a network plays zone 0 level 0 by touch', () =>
      delivery.playOffline(page, () => new Promise((resolve) => {
        if (server.exitCode !== null) return resolve();
        server.once('exit', resolve);
        server.kill();
      }), booted));

    await step('a new build replaces the stored one whole', () =>
      delivery.checkNewBuild(page, url, webDir, path.join(outDir, 'next-build'), async (dir) => {
        const next = await startServer(dir, new URL(url).port);
        return () => new Promise((resolve) => {
          if (next.server.exitCode !== null) return resolve();
          next.server.once('exit', resolve);
          next.server.kill();
        });
      }));
  } finally {
    await browser.close().catch(() => {});
    server.kill();
  }
  const passed = results.filter((r) => r.ok).length;
  const failed = results.filter((r) => r.ok === false).length;
  const skipped = results.filter((r) => r.skipped).length;
  console.log(`screenshots: ${shotsDir}`);
  console.log(`web: ${passed} passed, ${failed} failed, ${skipped} skipped`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
