// The page's own first frame (web/page/boot_screen.*): on screens of three shapes it shows
// before the game does, looks like the game's first frame where the game draws the same
// widgets (the two screenshots compared pixel by pixel), and is gone from that frame on;
// on a phone held upright the turn notice covers it. The placing rules the main menu's
// layout does not use are checked on a small layout (boot_screen_layout_test.py).
//
// The game's code is held back at the network until the page's frame has been shot, and
// the menu's pack for good, so that the game's loading bar stays empty as the page's is.
// Once the game has drawn its first frame, the page's animation frames are held, so the
// second shot is that very frame. The game runs with a fixed frame time, which turns its
// shuriken by a known angle in its first frame; the page's is stopped at that angle
// (its spin is the one thing the page does not draw at the game's time).
// Run by web_test.js (checkBootScreen), with its helpers.
'use strict';

const { spawnSync } = require('child_process');
const path = require('path');

const FRAME_TIME = 1 / 60;            // s, the game's fixed frame time here
const SHURIKEN_TURN = 360;            // degrees a second, clockwise (main_layer.cpp)
// Limits of the difference between the two shots, per channel (0..255): the mean, and
// the share of pixels that differ by more than FAR, over the whole shot and in each
// widget's box. Measured: 0.14-0.22 and 0.01-0.02 % over the whole (text edges: two font
// renderers), up to 3.7 and 1.9 % in a box (scaled pictures: two filters); the bar and
// the title one design point off the game's give 0.3-0.4 % over the whole, a widget of
// the size of the shuriken two points off about 8 % in its box.
const WHOLE = { mean: 1, farShare: 0.001 };
const WIDGET = { mean: 6, farShare: 0.03 };
const FAR = 64;

const screens = [
  { name: '16:9', viewport: { width: 1280, height: 720, hasTouch: true, isMobile: false } },
  // 2.22:1 at two device pixels to the CSS pixel: show-all, bars at the sides.
  { name: '2.22:1 phone', viewport: { width: 800, height: 360, deviceScaleFactor: 2, hasTouch: true, isMobile: true } },
  // 4:3: fixed width, the visible height 960 design points.
  { name: '4:3', viewport: { width: 1024, height: 768, hasTouch: true, isMobile: false } },
];
const UPRIGHT = { width: 360, height: 800, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// Evaluated in the page before its own scripts: animation frames are held from the one
// after the game's first (page.js counts the game's frames through this function).
function holdFramesAfterTheGamesFirst() {
  const request = window.requestAnimationFrame;
  window.kunoichiHeldFrames = 0;
  window.requestAnimationFrame = function (callback) {
    return request.call(window, (time) => {
      if (window.kunoichiPage && window.kunoichiPage.firstFrameMs !== null) {
        window.kunoichiHeldFrames++;
        return;
      }
      callback(time);
    });
  };
}

// How far two shots differ in a box of device pixels (the whole shot without one): the
// mean difference per channel and the share of pixels that differ by more than FAR.
function compare(a, b, box) {
  if (a.width !== b.width || a.height !== b.height) throw new Error(`shots of ${a.width}x${a.height} and ${b.width}x${b.height}`);
  const x0 = Math.max(0, Math.floor(box ? box.x : 0)), y0 = Math.max(0, Math.floor(box ? box.y : 0));
  const x1 = Math.min(a.width, Math.ceil(box ? box.x + box.w : a.width));
  const y1 = Math.min(a.height, Math.ceil(box ? box.y + box.h : a.height));
  let sum = 0, far = 0, n = 0, worst = null;
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const p = a.at(x, y), q = b.at(x, y);
      const d = [0, 1, 2].map((i) => Math.abs(p[i] - q[i]));
      sum += (d[0] + d[1] + d[2]) / 3;
      if (Math.max(...d) > FAR) {
        far++;
        if (!worst) worst = `(${x}, ${y}): page ${p.join(',')}, game ${q.join(',')}`;
      }
      n++;
    }
  }
  return { mean: sum / Math.max(1, n), farShare: far / Math.max(1, n), worst };
}

// A fresh context's page with the game's code held at the network until releaseCode(),
// and the menu's pack for good.
async function openHeld(browser, url, viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(holdFramesAfterTheGamesFirst);
  await page.setRequestInterception(true);
  let releaseCode;
  const codeHeld = new Promise((resolve) => { releaseCode = resolve; });
  page.on('request', (request) => {
    const at = new URL(request.url()).pathname;
    if (at.endsWith('/kunoichi.wasm')) codeHeld.then(() => request.continue().catch(() => {}));
    else if (!/\/packs\/menu-/.test(at)) request.continue().catch(() => {});
    // The menu's pack is never answered: the game's bar stays empty.
  });
  await page.goto(url + '?args=' + encodeURIComponent('--fixed-dt ' + FRAME_TIME), { waitUntil: 'domcontentloaded' });
  return { context, page, releaseCode };
}

async function firstFrames(browser, url, screen, shotsDir, waitFor, decodePng) {
  const { context, page, releaseCode } = await openHeld(browser, url, screen.viewport);
  try {
    await waitFor(page, "the page's first frame", () => window.kunoichiBoot && kunoichiBoot.shownAt !== null, 30000);
    const before = await page.evaluate((angle) => {
      const spin = document.querySelector('#boot-screen .spin');
      spin.style.animation = 'none';
      spin.style.transform = `rotate(${angle}deg)`;
      return { game: kunoichiPage.firstFrameMs, shown: getComputedStyle(document.getElementById('boot-screen')).visibility };
    }, SHURIKEN_TURN * FRAME_TIME);
    // Every widget's box on the shot, in device pixels, a few pixels wider on each side.
    const boxes = await page.evaluate((margin) => [...document.querySelectorAll('#boot-screen [data-name]')].map((el) => {
      const r = el.getBoundingClientRect(), k = window.devicePixelRatio;
      return { name: el.dataset.name, x: (r.left - margin) * k, y: (r.top - margin) * k,
               w: (r.width + 2 * margin) * k, h: (r.height + 2 * margin) * k };
    }), 3);
    if (before.game !== null) throw new Error('the game drew before its code was let through');
    if (before.shown !== 'visible') throw new Error(`the page's first frame is ${before.shown}`);
    const tag = screen.name.replace(/[^0-9a-z]+/gi, '-');
    const pageShot = decodePng(await page.screenshot({ path: path.join(shotsDir, `boot-${tag}-page.png`) }));
    releaseCode();
    await waitFor(page, "the game's first frame", () => window.kunoichiPage && kunoichiPage.firstFrameMs !== null, 60000);
    // The shot is taken while the frames after the first are held.
    await waitFor(page, 'a held frame', () => window.kunoichiHeldFrames > 0, 10000);
    const after = await page.evaluate(() => ({ screen: !!document.getElementById('boot-screen'),
                                               hiddenAt: kunoichiBoot.hiddenAt, shownAt: kunoichiBoot.shownAt }));
    const gameShot = decodePng(await page.screenshot({ path: path.join(shotsDir, `boot-${tag}-game.png`) }));
    if (after.screen) throw new Error("the page's first frame is still there after the game's");
    const whole = compare(pageShot, gameShot);
    const widgets = boxes.map((box) => ({ name: box.name, ...compare(pageShot, gameShot, box) }));
    return { whole, widgets, after };
  } finally {
    await context.close();
  }
}

// Upright, the turn notice is over the page's first frame: nothing of its colours shows.
async function uprightCovered(browser, url, shotsDir, waitFor, decodePng) {
  const { context, page } = await openHeld(browser, url, UPRIGHT);
  try {
    await waitFor(page, "the page's first frame", () => window.kunoichiBoot && kunoichiBoot.shownAt !== null, 30000);
    const turn = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
    if (turn === 'none') throw new Error('no turn notice upright');
    const shot = decodePng(await page.screenshot({ path: path.join(shotsDir, 'boot-upright.png') }));
    // The notice is black, white and grey only; the menu is purple, red and gold.
    let coloured = 0;
    for (let y = 0; y < shot.height; y += 2) {
      for (let x = 0; x < shot.width; x += 2) {
        const p = shot.at(x, y);
        if (Math.max(...p) - Math.min(...p) > 24) coloured++;
      }
    }
    if (coloured) throw new Error(`${coloured} coloured pixels show through the turn notice`);
    return 'the turn notice covers it';
  } finally {
    await context.close();
  }
}

async function checkBootScreen({ browser, url, step, waitFor, decodePng, shotsDir }) {
  // The layout's rules for other visible heights that the main menu's layout does not use.
  await step("the page's first frame: the layout's height rules", () => {
    const run = spawnSync('python3', [path.join(__dirname, 'boot_screen_layout_test.py')], { encoding: 'utf8' });
    if (run.status !== 0) throw new Error((run.stderr || run.error || '').toString().trim());
    return run.stderr.trim().split('\n').filter((l) => /^Ran /.test(l)).join('');
  });
  await step("a phone held upright: the turn notice over the page's first frame", () =>
    uprightCovered(browser, url, shotsDir, waitFor, decodePng));
  for (const screen of screens) {
    await step(`the page's first frame looks like the game's (${screen.name})`, async () => {
      const { whole, widgets } = await firstFrames(browser, url, screen, shotsDir, waitFor, decodePng);
      const note = `mean difference ${whole.mean.toFixed(2)}, ${(100 * whole.farShare).toFixed(2)} % of pixels far apart` +
                   (whole.worst ? ` (first: ${whole.worst})` : '') + '; ' +
                   widgets.map((w) => `${w.name} ${w.mean.toFixed(2)}/${(100 * w.farShare).toFixed(2)} %`).join(', ');
      const off = widgets.filter((w) => w.mean > WIDGET.mean || w.farShare > WIDGET.farShare).map((w) => w.name);
      if (whole.mean > WHOLE.mean || whole.farShare > WHOLE.farShare) throw new Error('the two shots differ: ' + note);
      if (off.length) throw new Error(`${off.join(', ')} not where the game draws them: ${note}`);
      if (widgets.length < 2) throw new Error('the page drew no widgets: ' + note);
      return note;
    });
  }
}

module.exports = { checkBootScreen };
