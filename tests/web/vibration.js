// Vibration in the browser build: the page's navigator.vibrate replaced, before the
// game loads, by a spy that keeps every call (a headless browser has no motor), in a
// browser context of its own (fresh storage). A fight opened with ?args=--fight 0:0
// is stood in until a foe's blow lands: with the settings' switch on (as shipped) the
// game has called vibrate; switched off on the settings screen by a tap, the same wait
// calls it never.
// Run by web_test.js (checkVibration), with its helpers.
'use strict';

const { Fingers, tapWidget, closeHelpIfShown, waitForProbe, sleep } = require('./touch_play');

const kAfterHitMs = 3000; // more blows land meanwhile: none of them may vibrate either

// Installed on every new document of the page, before the game's code runs.
function spyOnVibrate() {
  window.vibrations = [];
  Object.defineProperty(Navigator.prototype, 'vibrate', {
    configurable: true,
    writable: true,
    value: function vibrate(pattern) {
      window.vibrations.push(pattern);
      return true;
    },
  });
}

// Opens the fight, closes its help if it shows, and waits for her first lost hit point;
// resolves with the calls the spy saw by then and a little after.
async function standUntilHit(page, url, booted, waitFor) {
  await page.goto(`${url}?args=${encodeURIComponent('--fight 0:0')}`, { waitUntil: 'load' });
  await waitFor(page, 'the first frames', booted, 60000);
  const fingers = await Fingers.open(page);
  await waitForProbe(page, 'the fight', (p) => p.fight && ['Game', 'Help'].includes(p.screen), 120000);
  await closeHelpIfShown(page, fingers, 10000);
  const hit = await waitForProbe(page, 'a blow on her', (p) => p.fight && p.fight.hp < p.fight.hpMax, 120000);
  await sleep(kAfterHitMs);
  const calls = await page.evaluate(() => window.vibrations.slice());
  return { calls, hp: hit.fight.hp, hpMax: hit.fight.hpMax };
}

async function checkVibration({ browser, url, step, waitFor, booted, errors }) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  await page.evaluateOnNewDocument(spyOnVibrate);
  try {
    await step('vibration: a blow on her vibrates with the switch on', async () => {
      const seen = await standUntilHit(page, url, booted, waitFor);
      if (!seen.calls.length) throw new Error(`hit (hp ${seen.hp}/${seen.hpMax}) and vibrate was never called`);
      if (!seen.calls.every((ms) => typeof ms === 'number' && ms > 0 && ms <= 1000)) {
        throw new Error('vibrate was called with ' + JSON.stringify(seen.calls));
      }
      return `hp ${seen.hp}/${seen.hpMax}, vibrate(${seen.calls.join('), vibrate(')})`;
    });

    await step('vibration: switched off on the settings screen, a blow never vibrates', async () => {
      await page.goto(url, { waitUntil: 'load' });
      await waitFor(page, 'the first frames', booted, 60000);
      const fingers = await Fingers.open(page);
      await tapWidget(page, fingers, 'settings', 60000);
      await waitForProbe(page, 'the settings', (p) => p.screen === 'Settings', 10000);
      const flushes = await page.evaluate(() => Module.kunoichiSave.flushes);
      await tapWidget(page, fingers, 'vibration-off', 5000);
      await waitFor(page, 'the switch saved', (n) => Module.kunoichiSave.flushes > n && Module.kunoichiSave.isIdle(),
                    10000, flushes);
      const seen = await standUntilHit(page, url, booted, waitFor);
      if (seen.calls.length) throw new Error('vibrate was called while switched off: ' + JSON.stringify(seen.calls));
      return `hp ${seen.hp}/${seen.hpMax}, no call`;
    });
  } finally {
    await context.close().catch(() => {});
  }
}

module.exports = { checkVibration };
