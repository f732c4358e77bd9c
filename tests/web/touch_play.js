// Plays the browser build by touch, as a player's fingers would: real touch events
// through the DevTools protocol (several fingers down at once, each lifted on its own),
// aimed at the widgets the game's play probe names. Nothing here changes the game's
// state except through those touches.
'use strict';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The game as its probe describes it (see docs/fight.md, "The play probe"), each widget
// with its centre (cx, cy) in the page's CSS pixels, where a finger touches it.
async function readProbe(page) {
  return page.evaluate(() => {
    const probe = JSON.parse(Module.UTF8ToString(Module._kunoichi_probe()));
    const canvas = document.getElementById('canvas');
    const r = canvas.getBoundingClientRect();
    for (const w of probe.widgets) {
      w.cx = r.left + (w.x + w.w / 2) * r.width / canvas.width;
      w.cy = r.top + (w.y + w.h / 2) * r.height / canvas.height;
    }
    return probe;
  });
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

}

// Waits until the probe shows the widget (a name or a pattern), then taps it.
async function tapWidget(page, fingers, name, timeoutMs, id = 9) {
  const end = Date.now() + timeoutMs;
  let last = null;
  for (;;) {
    last = await readProbe(page);
    const w = findWidget(last, name);
    if (w) {
      await fingers.tap(id, { x: w.cx, y: w.cy });
      return last;
    }
    if (Date.now() > end) {
      throw new Error(`no widget ${name} within ${timeoutMs} ms on screen "${last.screen}" (widgets: ` +
                      last.widgets.map((x) => x.name).join(' ') + ')');
    }
    await sleep(100);
  }
}

// Taps the help's "back" until the help is gone; a help that closed on its own is fine.
async function closeHelpIfShown(page, fingers, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const p = await readProbe(page);
    if (p.screen !== 'Help') return;
    const w = findWidget(p, 'back');
    if (w) {
      await fingers.tap(3, { x: w.cx, y: w.cy });
      await sleep(1000); // a slowed page may take a while to act on the tap
    } else {
      await sleep(100);
    }
    if (Date.now() > end) throw new Error(`the help is still open after ${timeoutMs} ms`);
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

// Plays the fight on screen to its end with two fingers, as a player would: MOVE holds
// the move control towards the nearest foe while ACTION taps jump now and then on the
// way and attack as she runs in; that first blow plays out with MOVE down, then in
// reach MOVE lets go (a combo flows from standing) and ACTION taps the avatar at full
// rage, a ready skill, or attack.
// onSample(probe) sees each sample of the running fight. Returns what was seen (last:
// the fight's final probe); throws when the fight does not end within timeoutMs.
async function playFight(page, fingers, timeoutMs, onSample = async () => {}) {
  const kReach = 170;        // design points: she strikes from here, standing
  const kRunIn = 140;        // ... and this much farther while running in
  const kJumpEveryMs = 3000; // a jump on the way now and then
  const kClose = 40;         // design points: a foe this close is in front either way
  const seen = { taps: {}, tapsWhileHeld: {}, attacksWhileHeld: 0, hitsWhileHeld: 0, killsWhileHeld: 0, sideChanges: 0, samples: 0,
                 helpClosed: false };
  const end = Date.now() + timeoutMs;
  let side = null;           // the move control MOVE holds: 'left', 'right' or null
  let lastJump = Date.now();
  let before = null;         // the previous sample, to see what changed while MOVE held
  let sideChanged = false;   // MOVE was lifted or put down after the previous sample
  let struckWhileHeld = false; // ACTION tapped attack after the previous sample, MOVE down
  let strikeFromRun = false;   // an attack struck while running in, MOVE still down
  let heldStrike = false;      // she is in an attack ACTION started while MOVE held
  const buttons = {};
  const tap = async (name) => {
    await fingers.tap(ACTION, buttons[name], 20);
    seen.taps[name] = (seen.taps[name] || 0) + 1;
    if (side) seen.tapsWhileHeld[name] = (seen.tapsWhileHeld[name] || 0) + 1;
  };
  const hold = async (want) => {
    if (want === side) return;
    // A move control is ignored while the other is held: lift first, press at once.
    if (side) await fingers.lift(MOVE);
    if (want) await fingers.press(MOVE, buttons[want === 'left' ? 'moveLeftButton' : 'moveRightButton']);
    if (side && want) seen.sideChanges++;
    side = want;
    sideChanged = true;
  };

  for (;;) {
    if (Date.now() > end) throw new Error(`the fight is not over after ${timeoutMs} ms: ${JSON.stringify(before && before.fight)}`);
    const p = await readProbe(page);
    seen.samples++;
    if (p.screen === 'Help') {
      // The very first fight opens with the help; a tap anywhere closes it.
      await fingers.liftAll();
      side = null;
      // Lifting a finger that was down when the help opened can itself be the tap that
      // closes it, a frame or more later: the help is tapped away only while it shows.
      await closeHelpIfShown(page, fingers, 5000);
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
    for (const w of p.widgets) buttons[w.name] = { x: w.cx, y: w.cy };
    await onSample(p);

    // What the other finger did while MOVE stayed down from one sample to the next.
    const heldThrough = before && !sideChanged && before.fight.moveHeld && before.fight.moveHeld === f.moveHeld &&
                        side === f.moveHeld;
    if (heldThrough && struckWhileHeld && f.attack !== 0) {
      seen.attacksWhileHeld++;
      heldStrike = true;
    } else if (!heldThrough || f.attack === 0) {
      heldStrike = false;
    }
    // Foes lose hit points only to her blows: one struck while MOVE held landed.
    if (heldStrike && f.foesHp < before.fight.foesHp) seen.hitsWhileHeld++;
    if (heldThrough && f.kills > before.fight.kills) seen.killsWhileHeld += f.kills - before.fight.kills;
    sideChanged = false;
    struckWhileHeld = false;

    const dx = f.targetDx;
    if (dx === null) {
      await hold(null);
    } else {
      const towards = dx > 0 ? 'right' : 'left';
      // Right on top of her a foe is struck either way; turning there only dithers.
      const facing = (dx > 0) === f.facingRight || Math.abs(dx) < kClose;
      const distance = Math.abs(dx);
      if (distance > kReach || !facing) {
        await hold(towards);
        if (f.rage >= 100 && buttons.avatar) {
          await tap('avatar');
        } else if (distance <= kReach + kRunIn && facing) {
          await tap('atkPowerButton');
          struckWhileHeld = side !== null;
          strikeFromRun = true;
        } else if (Date.now() - lastJump > kJumpEveryMs) {
          await tap('jumpButton');
          lastJump = Date.now();
        }
      } else if (side === towards && (f.attack === 0 ? !strikeFromRun : strikeFromRun)) {
        // Arrived running: the first blow is struck, and plays out, with the move
        // control still held.
        await tap('atkPowerButton');
        struckWhileHeld = true;
        strikeFromRun = true;
      } else {
        strikeFromRun = false;
        await hold(null);
        const ready = f.skillsReady.findIndex((r) => r);
        if (f.rage >= 100 && buttons.avatar) await tap('avatar');
        else if (ready >= 0) await tap(`skill0${ready + 1}`);
        else await tap('atkPowerButton');
      }
    }
    before = p;
    await sleep(30);
  }
  await fingers.liftAll();
  return seen;
}

module.exports = { Fingers, readProbe, findWidget, tapWidget, closeHelpIfShown, waitForProbe, playFight, sleep };
