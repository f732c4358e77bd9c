// Plays the browser build by touch, as a player's fingers would: real touch events
// through the DevTools protocol (several fingers down at once, each lifted on its own),
// aimed at the widgets the game's play probe names. Nothing here changes the game's
// state except through those touches.
'use strict';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The game as its probe describes it (see docs/fight.md, "The play probe").
async function readProbe(page) {
  return page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._kunoichi_probe())));
}

function findWidget(probe, name) {
  return probe.widgets.find((w) => (name instanceof RegExp ? name.test(w.name) : w.name === name));
}

// Fingers on the page's touch screen. Each finger has its own id; a finger put down
// stays down until lifted, whatever the others do.
class Fingers {
  constructor(page, session) {
    this.page = page;
    this.session = session;
    this.down = new Map(); // id -> {x, y} in CSS pixels
  }

  static async open(page) {
    return new Fingers(page, await page.createCDPSession());
  }

  async press(id, at) {
    if (this.down.has(id)) throw new Error(`finger ${id} is already down`);
    await this.session.send('Input.dispatchTouchEvent',
                            { type: 'touchStart', touchPoints: [{ id, x: at.x, y: at.y }] });
    this.down.set(id, at);
  }

  async lift(id) {
    const at = this.down.get(id);
    if (!at) return;
    // A touchEnd naming one point lifts that finger only.
    await this.session.send('Input.dispatchTouchEvent',
                            { type: 'touchEnd', touchPoints: [{ id, x: at.x, y: at.y }] });
    this.down.delete(id);
  }

  async tap(id, at, holdMs = 40) {
    await this.press(id, at);
    await sleep(holdMs);
    await this.lift(id);
  }

  async liftAll() {
    for (const id of [...this.down.keys()]) await this.lift(id);
  }

  // The centre of a probed widget (frame pixels) in the page's CSS pixels.
  async centreOf(widget) {
    return this.page.evaluate((w) => {
      const canvas = document.getElementById('canvas');
      const r = canvas.getBoundingClientRect();
      return { x: r.left + (w.x + w.w / 2) * r.width / canvas.width,
               y: r.top + (w.y + w.h / 2) * r.height / canvas.height };
    }, widget);
  }
}

// Waits until the probe shows the widget (a name or a pattern), then taps it.
async function tapWidget(page, fingers, name, timeoutMs, id = 9) {
  const end = Date.now() + timeoutMs;
  let last = null;
  for (;;) {
    last = await readProbe(page);
    const w = findWidget(last, name);
    if (w) {
      await fingers.tap(id, await fingers.centreOf(w));
      return last;
    }
    if (Date.now() > end) {
      throw new Error(`no widget ${name} within ${timeoutMs} ms on screen "${last.screen}" (widgets: ` +
                      last.widgets.map((x) => x.name).join(' ') + ')');
    }
    await sleep(100);
  }
}

async function waitForProbe(page, what, test, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const p = await readProbe(page);
    if (test(p)) return p;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what} (screen "${p.screen}")`);
    await sleep(100);
  }
}

const MOVE = 1;   // the finger that holds a move control
const ACTION = 2; // the finger that taps attack, jump, the skills and the avatar

// Plays the fight on screen to its end with two fingers: MOVE holds the move control
// towards the nearest foe (and stays down while she strikes), ACTION taps attack in
// reach, a ready skill, the avatar at full rage, and jump now and then on the way.
// onSample(probe) sees each sample of the running fight. Returns what was seen (last:
// the fight's final probe); throws when the fight does not end within timeoutMs.
async function playFight(page, fingers, timeoutMs, onSample = async () => {}) {
  const kReach = 170;        // design points: strike from here
  const kJumpEveryMs = 4000; // a jump on the way now and then
  const seen = { taps: {}, tapsWhileHeld: 0, killsWhileHeld: 0, sideChanges: 0, samples: 0, helpClosed: false };
  const end = Date.now() + timeoutMs;
  let side = null; // the move control MOVE holds: 'left', 'right' or null
  let lastJump = Date.now();
  let before = null; // the previous sample, to see what changed while MOVE held
  let sideChanged = false; // MOVE was lifted or put down after the previous sample
  const buttons = {};
  const tap = async (name) => {
    await fingers.tap(ACTION, buttons[name]);
    seen.taps[name] = (seen.taps[name] || 0) + 1;
    if (side) seen.tapsWhileHeld++;
  };

  for (;;) {
    if (Date.now() > end) throw new Error(`the fight is not over after ${timeoutMs} ms: ${JSON.stringify(before && before.fight)}`);
    const p = await readProbe(page);
    seen.samples++;
    if (p.screen === 'Help') {
      // The very first fight opens with the help; a tap anywhere closes it.
      await fingers.liftAll();
      side = null;
      await tapWidget(page, fingers, 'back', 5000, 3);
      seen.helpClosed = true;
      before = null;
      continue;
    }
    const f = p.fight;
    if (!f) throw new Error(`the fight is gone before it was over (screen "${p.screen}")`);
    if (f.over) {
      seen.last = f;
      break;
    }
    if (p.screen !== 'Game') throw new Error(`a screen over the fight: "${p.screen}"`);
    for (const w of p.widgets) buttons[w.name] = await fingers.centreOf(w);
    await onSample(p);

    // Kills that came while the same move control stayed held from one sample to the
    // next: the blows of the other finger landed while this one held.
    if (before && !sideChanged && before.fight.moveHeld && before.fight.moveHeld === f.moveHeld &&
        side === f.moveHeld && f.kills > before.fight.kills) {
      seen.killsWhileHeld += f.kills - before.fight.kills;
    }

    const dx = f.targetDx;
    sideChanged = false;
    const want = dx === null ? null : dx > 0 ? 'right' : 'left';
    if (want !== side) {
      // A move control is ignored while the other is held: lift first.
      if (side) await fingers.lift(MOVE);
      if (want) await fingers.press(MOVE, buttons[want === 'left' ? 'moveLeftButton' : 'moveRightButton']);
      if (side && want) seen.sideChanges++;
      sideChanged = true;
      side = want;
    }
    if (dx !== null) {
      const inReach = Math.abs(dx) <= kReach;
      const ready = f.skillsReady.findIndex((r) => r);
      if (f.rage >= 1 && buttons.avatar) await tap('avatar');
      else if (inReach && ready >= 0) await tap(`skill0${ready + 1}`);
      else if (inReach) await tap('atkPowerButton');
      else if (Date.now() - lastJump > kJumpEveryMs) {
        await tap('jumpButton');
        lastJump = Date.now();
      }
    }
    before = p;
    await sleep(60);
  }
  await fingers.liftAll();
  return seen;
}

module.exports = { Fingers, readProbe, findWidget, tapWidget, waitForProbe, playFight, sleep };
