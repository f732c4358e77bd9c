// The page's own first frame (web/page/boot_screen.*): on screens of three shapes it shows
// before the game does, looks like the game's first frame where the game draws the same
// widgets (the two screenshots compared pixel by pixel), and is gone from that frame on;
// on a phone held upright the turn notice covers it.
//
// The game's code is held back at the network until the page's frame has been shot, and
// the menu's pack for good, so that the game's loading bar stays empty as the page's is.
// Once the game has drawn its first frame, the page's animation frames are held, so the
// second shot is that very frame. The game runs with a fixed frame time, which turns its
// shuriken by a known angle in its first frame; the page's is stopped at that angle
// (its spin is the one thing the page does not draw at the game's time).
// Run by web_test.js (checkBootScreen), with its helpers.
'use strict';

const path = require('path');

const FRAME_TIME = 1 / 60;            // s, the game's fixed frame time here
const SHURIKEN_TURN = 360;            // degrees a second, clockwise (main_layer.cpp)
// Limits of the difference between the two shots, per channel (0..255): the mean over
// the design area, and the share of pixels that differ by more than kFar. Text edges
// differ a little (two font renderers); a widget a design point off shows at once.
const MEAN_LIMIT = 3;
const FAR = 64;
const FAR_SHARE_LIMIT = 0.004;

const screens = [
  { name: '16:9', viewport: { width: 1280, height: 720, hasTouch: true, isMobile: false } },
  // 2.22:1 at two device pixels to the CSS pixel: show-all, bars at the sides.
  { name: '2.22:1 phone', viewport: { width: 800, height: 360, deviceScaleFactor: 2, hasTouch: true, isMobile: true } },
  // 4:3: fixed width, the visible height 960 design points.
  { name: '4:3', viewport: { width: 1024, height: 768, hasTouch: true, isMobile: false } },
];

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

function compare(a, b) {
  if (a.width !== b.width || a.height !== b.height) throw new Error(`shots of ${a.width}x${a.height} and ${b.width}x${b.height}`);
  let sum = 0, far = 0, n = 0;
  let worst = null;
  for (let y = 0; y < a.height; y++) {
    for (let x = 0; x < a.width; x++) {
      const p = a.at(x, y), q = b.at(x, y);
      const d = Math.max(Math.abs(p[0] - q[0]), Math.abs(p[1] - q[1]), Math.abs(p[2] - q[2]));
      sum += (Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2])) / 3;
      if (d > FAR) {
        far++;
        if (!worst) worst = `(${x}, ${y}): page ${p.join(',')}, game ${q.join(',')}`;
      }
      n++;
    }
  }
  return { mean: sum / n, farShare: far / n, worst };
}

async function firstFrames(browser, url, screen, shotsDir, waitFor, decodePng) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(screen.viewport);
    await page.evaluateOnNewDocument(holdFramesAfterTheGamesFirst);
    await page.setRequestInterception(true);
    let releaseCode;
    const codeHeld = new Promise((resolve) => { releaseCode = resolve; });
    page.on('request', (request) => {
      const u = new URL(request.url());
      if (u.pathname.endsWith('/kunoichi.wasm')) codeHeld.then(() => request.continue().catch(() => {}));
      else if (/\/packs\/menu-/.test(u.pathname)) { /* never answered: the bar stays empty */ }
      else request.continue().catch(() => {});
    });
    await page.goto(url + '?args=' + encodeURIComponent('--fixed-dt ' + FRAME_TIME), { waitUntil: 'domcontentloaded' });
    await waitFor(page, "the page's first frame", () => window.kunoichiBoot && kunoichiBoot.shownAt !== null, 30000);
    const before = await page.evaluate((angle) => {
      const spin = document.querySelector('#boot-screen .spin');
      spin.style.animation = 'none';
      spin.style.transform = `rotate(${angle}deg)`;
      return { game: kunoichiPage.firstFrameMs, shown: getComputedStyle(document.getElementById('boot-screen')).visibility };
    }, SHURIKEN_TURN * FRAME_TIME);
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
    const d = compare(pageShot, gameShot);
    return { d, after };
  } finally {
    await context.close();
  }
}

async function checkBootScreen({ browser, url, step, waitFor, decodePng, shotsDir }) {
  for (const screen of screens) {
    await step(`the page's first frame looks like the game's (${screen.name})`, async () => {
      const { d } = await firstFrames(browser, url, screen, shotsDir, waitFor, decodePng);
      const note = `mean difference ${d.mean.toFixed(2)}, ${(100 * d.farShare).toFixed(2)} % of pixels far apart` +
                   (d.worst ? ` (first: ${d.worst})` : '');
      if (d.mean > MEAN_LIMIT || d.farShare > FAR_SHARE_LIMIT) throw new Error(note);
      return note;
    });
  }
}

module.exports = { checkBootScreen };
