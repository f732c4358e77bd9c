// How the page reaches a phone: what it downloads (sizes per pack, from the build's
// serve.json), what the server hands out (the page's files only, precompressed), a
// cold load at phone speed (slow 4G and a CPU four times slower, printed figures, not
// goals asserted), play without a network once the page has been visited, and a new
// build that replaces the stored one whole.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const { Fingers, readProbe, findWidget, tapWidget, waitForProbe, playFight } = require('./touch_play');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
const kb = (bytes) => (bytes / 1e3).toFixed(0) + ' kB';

// "Slow 4G" as page-speed tools take it: 150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up.
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const CPU_SLOWDOWN = 4;
const BUDGETS = { firstFrame: 1.5e6, zone0: 5e6, whole: 8e6 };
// What playing zone 0 takes after the boot pack: every pack but the other zones' music.
const isZone0Pack = (name) => name !== 'boot' && (!name.startsWith('zone-') || name === 'zone-beach01');

// Everything the page loads before its first frame, then what zone 0 adds.
function downloadFigures(webDir) {
  const served = JSON.parse(fs.readFileSync(path.join(webDir, 'serve.json'), 'utf8'));
  const br = (rel) => served.sizes[rel].br;
  const page = served.files.filter((f) => !f.startsWith('packs/'));
  const pack = (name) => served.packs[name].url;
  const sum = (files) => files.reduce((s, f) => s + br(f), 0);
  // The icons, the manifest and the service worker come after the first frame.
  const shell = page.filter((f) => !/^icon-|\.webmanifest$|^sw\.js$/.test(f));
  const firstFrame = sum(shell) + br(pack('boot'));
  const zone0 = firstFrame + sum(Object.keys(served.packs).filter(isZone0Pack).map(pack));
  const whole = sum(served.files);
  // The page's own first frame: the page (its style, script and small pictures inline)
  // and its large pictures.
  const pageFrame = br('index.html') + sum(page.filter((f) => f.startsWith('boot-screen/')));
  return { served, firstFrame, zone0, whole, pageFrame };
}

function printSizes(webDir) {
  const { served, firstFrame, zone0, whole, pageFrame } = downloadFigures(webDir);
  const line = (rel) => {
    const s = served.sizes[rel];
    return `${rel} ${s.raw} (br ${s.br}, gz ${s.gz})`;
  };
  console.log('download (bytes): ' + served.files.filter((f) => !f.startsWith('packs/')).map(line).join(', '));
  console.log('packs (bytes): ' + Object.entries(served.packs).map(([name, p]) =>
    `${name} ${p.files} files ${served.sizes[p.url].raw} (br ${served.sizes[p.url].br})`).join(', '));
  // Figures, with the budgets beside them; the cold load below measures the first.
  console.log(`compressed (br): before the page's own first frame ${kb(pageFrame)}, ` +
              `before the first frame ${mb(firstFrame)} (budget ${mb(BUDGETS.firstFrame)}), ` +
              `zone 0 in all ${mb(zone0)} (budget ${mb(BUDGETS.zone0)}), ` +
              `the whole game ${mb(whole)} (budget ${mb(BUDGETS.whole)})`);
}

function request(url, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request(url, { method, headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    });
    req.on('error', reject);
    req.end();
  });
}

// Only what the page loads is served, compressed as the browser accepts it.
async function checkServer(url, webDir) {
  const { served } = downloadFigures(webDir);
  const refused = ['CMakeCache.txt', 'compile_commands.json', 'libgame.a', '.ninja_log', 'build.ninja',
                   'serve.json', 'kunoichi.wasm.br', 'CMakeFiles/', 'packs/', 'shrunk-assets/', 'does-not-exist',
                   '../CMakeLists.txt', '%2e%2e/CMakeLists.txt'];
  for (const rel of refused) {
    const res = await request(url + rel);
    if (res.status !== 404) throw new Error(`/${rel} answered ${res.status}, not 404`);
    if (/<a href/i.test(res.body.toString())) throw new Error(`/${rel} lists a folder`);
  }
  const wasm = 'kunoichi.wasm';
  const cases = [
    { accept: 'gzip, deflate, br', encoding: 'br', bytes: served.sizes[wasm].br },
    { accept: 'gzip', encoding: 'gzip', bytes: served.sizes[wasm].gz },
    { accept: 'identity', encoding: undefined, bytes: served.sizes[wasm].raw },
  ];
  for (const c of cases) {
    const res = await request(url + wasm, { 'Accept-Encoding': c.accept });
    if (res.status !== 200) throw new Error(`${wasm} (Accept-Encoding: ${c.accept}) answered ${res.status}`);
    if (res.headers['content-encoding'] !== c.encoding) {
      throw new Error(`${wasm} with Accept-Encoding "${c.accept}" came as ${res.headers['content-encoding']}, not ${c.encoding}`);
    }
    if (res.body.length !== c.bytes) throw new Error(`${wasm} as ${c.encoding}: ${res.body.length} bytes, not ${c.bytes}`);
    if (res.headers['content-type'] !== 'application/wasm') throw new Error(`${wasm} is ${res.headers['content-type']}`);
    if (res.headers['cross-origin-embedder-policy'] !== 'require-corp') throw new Error('no isolation headers');
  }
  const index = await request(url, { 'Accept-Encoding': 'br' });
  if (index.status !== 200 || !/^text\/html/.test(index.headers['content-type'])) {
    throw new Error(`/ answered ${index.status} ${index.headers['content-type']}`);
  }
  for (const rel of served.files) {
    const res = await request(url + rel, {}, 'HEAD');
    if (res.status !== 200) throw new Error(`/${rel}, which the page loads, answered ${res.status}`);
  }
  return `${refused.length} build files and folders refused, ${served.files.length} page files served, ` +
         'Brotli, gzip or plain as asked';
}

// A first visit from a phone on a slow network: a fresh browser profile, the network
// and CPU slowed, the start tapped as soon as it shows and zone 0 level 0 opened.
async function coldThrottledLoad(browser, url, shotsDir) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', SLOW_4G);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
    // The page's fetches straight to the (throttled) network: through the service worker,
    // once it takes over, they would leave from the worker's target, which this
    // emulation does not slow.
    await cdp.send('Network.setBypassServiceWorker', { bypass: true });
    await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
    const now = () => page.evaluate(() => performance.now());
    // The page's own first frame (its boot screen painted, boot_screen.js), then the game's.
    await waitFor(page, "the page's first frame", () => window.kunoichiBoot &&
                  (kunoichiBoot.shownAt !== null || kunoichiBoot.hiddenAt !== null), 120000);
    const pageFrame = await page.evaluate(() => kunoichiBoot.shownAt);
    if (pageFrame === null) throw new Error("the game's first frame came before the page's own");
    const frame = await waitForFirstFrame(page, 120000);
    // Bytes on the wire (headers and compressed bodies) of what had arrived by then.
    const bytesBy = (t) => page.evaluate((until) => {
      const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
      return entries.filter((e) => e.responseEnd <= until).reduce((s, e) => s + e.transferSize, 0);
    }, t);
    const beforePage = await bytesBy(pageFrame);
    const before = await bytesBy(frame);
    const fingers = await Fingers.open(page);
    await waitForProbe(page, 'the main menu ready for a tap', (p) => p.screen === 'Main' && findWidget(p, 'start'), 180000);
    const menu = await now();
    await tapWidget(page, fingers, 'start', 30000);
    await tapWidget(page, fingers, 'zone-beach01', 60000);
    await tapWidget(page, fingers, 'level00-normal', 60000);
    await tapWidget(page, fingers, 'fight', 60000);
    await waitFor(page, 'the fight to step', () => {
      const p = JSON.parse(Module.UTF8ToString(Module._kunoichi_probe()));
      return p.fight && ['Game', 'Help'].includes(p.screen);
    }, 300000);
    const fight = await now();
    await page.screenshot({ path: path.join(shotsDir, 'throttled-fight.png') });
    // The game's own code per frame in the fight, played for a while by touch.
    const f0 = await page.evaluate(() => [kunoichiPage.frames, kunoichiPage.busyMs]);
    await playFight(page, fingers, 10000).catch((e) => {
      if (!/not over after/.test(e.message)) throw e;
    });
    const f1 = await page.evaluate(() => [kunoichiPage.frames, kunoichiPage.busyMs]);
    const cost = (f1[1] - f0[1]) / Math.max(1, f1[0] - f0[0]);
    const total = await page.evaluate(() => performance.getEntriesByType('resource')
      .reduce((s, e) => s + e.transferSize, performance.getEntriesByType('navigation')[0].transferSize));
    // When each pack's download began and ended, in the order they went: the rest of a
    // wait is the loading screens. One at a time: none begins before the one ahead is in
    // or nearly (its last bytes within a round trip).
    const timings = await page.evaluate(() => kunoichiPacks.timings);
    const went = Object.entries(timings).sort((a, b) => a[1].began - b[1].began);
    const packTimes = went.map(([name, t]) =>
      `${name} ${(t.began / 1000).toFixed(1)}-${(t.arrived / 1000).toFixed(1)} s`).join(', ');
    for (let i = 1; i < went.length; i++) {
      if (went[i][1].began < went[i - 1][1].nearlyIn) {
        throw new Error(`${went[i][0]} began downloading before ${went[i - 1][0]} was nearly in: ${packTimes}`);
      }
    }
    if (errors.length) throw new Error('page errors: ' + errors.join(' | '));
    // Figures at phone speed; the goals beside them are benchmarks, not checks.
    return `slow 4G, CPU ${CPU_SLOWDOWN}x slower: the page's own first frame ${(pageFrame / 1000).toFixed(2)} s ` +
           `(${kb(beforePage)} before it), ${mb(before)} before the first frame, ` +
           `first frame ${(frame / 1000).toFixed(1)} s (goal 3), main menu takes a tap ${(menu / 1000).toFixed(1)} s (goal 8), ` +
           `zone 0 level 0 steps ${(fight / 1000).toFixed(1)} s (goal 20, with the taps), ` +
           `${cost.toFixed(2)} ms of game code per fight frame (goal 8), ${mb(total)} fetched by then ` +
           `(packs downloaded: ${packTimes})`;
  } finally {
    await context.close();
  }
}

// The page's download queue on its own (kunoichiPacks.Queue), with downloads the test
// ends by hand: what a screen waits for goes first, then the music asked for last, then
// what comes ahead; a more urgent ask moves a pack up; the next download starts once
// the one before is nearly in (or in, before it is unpacked), once; a failed one gives
// way and comes again; a pack on its way or in is never downloaded twice.
async function checkDownloadOrder(page) {
  const result = await page.evaluate(async () => {
    const tick = () => new Promise((r) => setTimeout(r, 0));
    const log = [];
    const downloads = {};
    const failOnce = { 'zone-forest': true };
    const queue = new kunoichiPacks.Queue((name, nearlyIn) => new Promise((resolve, reject) => {
      log.push('start ' + name);
      downloads[name] = { resolve, reject, nearlyIn };
    }), (name) => log.push('unpack ' + name), () => 0);
    // Its last bytes within a round trip: the next one starts beside it.
    const nearly = async (name) => {
      log.push('nearly ' + name);
      downloads[name].nearlyIn();
      downloads[name].nearlyIn();
      await tick();
    };
    const end = async (name) => {
      const d = downloads[name];
      delete downloads[name];
      if (failOnce[name]) {
        delete failOnce[name];
        d.reject(new Error('offline'));
      } else {
        d.resolve(new Uint8Array(1));
      }
      for (let i = 0; i < 5; i++) await tick();
    };
    // The menu as the code comes in; then, as the game starts, the fight ahead, the main
    // menu's music, the maps' (the player moved on), the fight's loading screen with its
    // zone's music (the maps' left behind in turn) and the bosses' music ahead.
    queue.ask('menu', 'screen');
    await tick();
    queue.ask('fight', 'ahead');
    queue.ask('music-bgm1', 'music');
    queue.ask('music-bgm3', 'music');
    queue.ask('fight', 'screen');
    queue.ask('zone-forest', 'music');
    queue.ask('music-bgm7', 'ahead');
    queue.ask('menu', 'screen');
    await end('menu');
    await nearly('fight');
    queue.ask('fight', 'screen');
    await end('fight');
    await end('zone-forest');  // fails: the next goes, and it comes again after its pause
    await end('music-bgm1');
    await end('zone-forest');
    await end('music-bgm3');
    await end('music-bgm7');
    queue.ask('fight', 'screen');
    queue.ask('zone-forest', 'music');
    await tick();
    return { log, left: Object.keys(downloads) };
  });
  const expected = ['start menu', 'start fight', 'unpack menu', 'nearly fight', 'start zone-forest', 'unpack fight',
                    'start music-bgm1', 'start zone-forest', 'unpack music-bgm1', 'start music-bgm3', 'unpack zone-forest',
                    'start music-bgm7', 'unpack music-bgm3', 'unpack music-bgm7'];
  if (result.log.join() !== expected.join() || result.left.length) {
    throw new Error(`downloads went\n  ${result.log.join(', ')}\nnot\n  ${expected.join(', ')}` +
                    (result.left.length ? ` (left running: ${result.left.join(', ')})` : ''));
  }
  return result.log.filter((l) => l.startsWith('start ')).map((l) => l.slice(6)).join(', ');
}

async function waitFor(page, what, fn, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    if (await page.evaluate(fn).catch(() => false)) return;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await sleep(200);
  }
}

// The page clock at the first drawn frame.
async function waitForFirstFrame(page, timeoutMs) {
  await waitFor(page, 'the first frame', () => window.kunoichiPage && kunoichiPage.firstFrameMs !== null, timeoutMs);
  return page.evaluate(() => kunoichiPage.started + kunoichiPage.firstFrameMs);
}

// After a visit that played zone 0: the server stopped and the browser offline, the
// page reloads from its service worker and zone 0 level 0 is played by touch.
async function playOffline(page, stopServer, booted) {
  const worker = await page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.active && r.active.state));
  if (worker !== 'activated') throw new Error(`no active service worker (${worker})`);
  const stored = await page.evaluate(() => Object.keys(kunoichiPacks.fetched));
  await stopServer();
  // On the page's own session: puppeteer's offline mode also tries the service worker's
  // target, which refuses network emulation.
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: 0, uploadThroughput: 0 });
  try {
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'the first frames offline', booted, 60000);
    const online = await page.evaluate(() => navigator.onLine);
    if (online) throw new Error('the browser still says it is online');
    // The page's own first frame is in the offline copy too: its pictures, and the page
    // that names them.
    const bootScreen = await page.evaluate(async () => {
      const pictures = performance.getEntriesByType('resource').map((e) => e.name).filter((u) => /\/boot-screen\//.test(u));
      const ok = await Promise.all(pictures.map((u) => fetch(u).then((r) => r.ok, () => false)));
      return window.kunoichiBoot && pictures.length && ok.every(Boolean) ? pictures.length : 0;
    });
    if (!bootScreen) throw new Error("the page's own first frame is not in the offline copy");
    const fingers = await Fingers.open(page);
    await tapWidget(page, fingers, 'start', 60000);
    await tapWidget(page, fingers, 'zone-beach01', 60000);
    await tapWidget(page, fingers, 'level00-normal', 30000);
    await tapWidget(page, fingers, 'fight', 10000);
    await waitForProbe(page, 'the fight offline', (p) => p.fight && ['Game', 'Help'].includes(p.screen), 60000);
    const seen = await playFight(page, fingers, 240000);
    if (seen.last.hp <= 0 || seen.last.enemiesRemaining !== 0) throw new Error('she lost: ' + JSON.stringify(seen.last));
    // The rating prompt may come over the victory screen.
    await waitForProbe(page, 'the victory screen offline', (p) => ['Victory', 'RateDialog'].includes(p.screen), 30000);
    const timings = await page.evaluate(() => kunoichiPacks.timings);
    const used = Object.keys(timings);
    for (const name of ['boot', 'menu-images', 'menu-anims', 'menu-sounds', 'fight-images', 'fight-anims', 'fight-sounds',
                        'zone-beach01']) {
      if (!timings[name]) throw new Error(`zone 0 was played without the ${name} pack`);
      if (timings[name].from !== 'cache') throw new Error(`the ${name} pack came from ${timings[name].from}`);
    }
    // A pack never stored is waited for, and the page says so (a replay earlier in the
    // same profile may have stored them all).
    const missing = await page.evaluate(async () => {
      const cache = await caches.open('kunoichi-' + kunoichiBuild.id);
      for (const name of kunoichiPacks.names) {
        if (!kunoichiPacks.timings[name] && !(await cache.match(kunoichiBuild.packs[name].url))) return name;
      }
      return null;
    });
    let notice = 'every pack was stored';
    if (missing) {
      await page.evaluate((name) => { kunoichiPacks.fetch(name); }, missing);
      await waitFor(page, 'the notice of a pack waited for', () =>
        document.getElementById('network').classList.contains('shown'), 10000);
      notice = missing + ': ' + await page.evaluate(() => document.getElementById('network').textContent);
    }
    return `packs fetched in the last visit: ${stored.join(', ')}; offline: the page's first frame ` +
           `(${bootScreen} picture) and ${used.join(', ')} from the stored copy, ` +
           `level won with ${seen.last.kills} kills; a pack not stored: "${notice}"`;
  } finally {
    await cdp.send('Network.emulateNetworkConditions',
                   { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 }).catch(() => {});
    await cdp.detach().catch(() => {});
  }
}

// A page stored by its service worker meets a new build on the server: the old build
// keeps running from its own store until no page of it is open, the new one is stored
// whole beside it, then takes over and the old store goes; never a mix of the two.
// The new build is this one with one byte more in page.js, written by the build's own
// page step into a folder of its own and served on the same address.
async function checkNewBuild(page, url, webDir, scratchDir, serve) {
  const root = path.resolve(__dirname, '..', '..');
  const pageDir = path.join(scratchDir, 'page');
  const outDir = path.join(scratchDir, 'web');
  fs.rmSync(scratchDir, { recursive: true, force: true });
  fs.mkdirSync(pageDir, { recursive: true });
  fs.mkdirSync(outDir, { recursive: true });
  for (const name of fs.readdirSync(path.join(root, 'web', 'page'))) {
    fs.copyFileSync(path.join(root, 'web', 'page', name), path.join(pageDir, name));
  }
  fs.appendFileSync(path.join(pageDir, 'page.js'), '// the next build\n');
  for (const name of ['kunoichi.js', 'kunoichi.wasm', 'kunoichi.worker.js']) {
    fs.copyFileSync(path.join(webDir, name), path.join(outDir, name));
  }
  const cache = fs.readFileSync(path.join(webDir, 'CMakeCache.txt'), 'utf8');
  const font = cache.match(/^KUNOICHI_WEB_FONT:FILEPATH=(.*)$/m)[1];
  const version = cache.match(/^CMAKE_PROJECT_VERSION:STATIC=(.*)$/m)[1];
  execFileSync('python3', [path.join(root, 'web', 'build', 'make_page.py'), '--assets', path.join(root, 'assets'),
                           '--font', font, '--page', pageDir, '--worker-template', path.join(root, 'web', 'service_worker.js'),
                           '--out', outDir, '--cache', path.join(webDir, 'shrunk-assets'), '--version', version]);
  const idOf = (dir) => fs.readFileSync(path.join(dir, 'build.js'), 'utf8').match(/"id": "([0-9a-f]+)"/)[1];
  const oldId = idOf(webDir), newId = idOf(outDir);
  if (oldId === newId) throw new Error('the changed page gave the same build identity');
  const stop = await serve(outDir);
  try {
    await page.reload({ waitUntil: 'load' });
    const running = await page.evaluate(() => kunoichiBuild.id);
    if (running !== oldId) throw new Error(`an open old build's reload ran build ${running}, not its own ${oldId}`);
    // The new worker installs (storing the new build) and waits for the old page to go.
    await waitFor(page, 'the new build to be stored', () => navigator.serviceWorker.getRegistration()
      .then((r) => !!(r && r.waiting)), 60000);
    const both = await page.evaluate(() => caches.keys());
    if (!both.includes('kunoichi-' + oldId) || !both.includes('kunoichi-' + newId)) {
      throw new Error('stores while the new build waits: ' + both.join(', '));
    }
    const stored = await page.evaluate((name) => caches.open(name).then((c) => c.match('page.js')).then((r) => r.text()),
                                       'kunoichi-' + newId);
    if (!stored.endsWith('// the next build\n')) throw new Error('the new store holds another page.js');
    // No page of the old build open: the new one takes over, alone.
    await page.goto('about:blank');
    let now = null;
    for (let i = 0; i < 20 && now !== newId; i++) {
      await sleep(500);
      await page.goto(url, { waitUntil: 'load' });
      now = await page.evaluate(() => window.kunoichiBuild && kunoichiBuild.id);
    }
    if (now !== newId) throw new Error(`the new build did not take over (running ${now})`);
    const left = await page.evaluate(() => caches.keys());
    if (left.filter((n) => n.startsWith('kunoichi-')).join() !== 'kunoichi-' + newId) {
      throw new Error('stores after the take-over: ' + left.join(', '));
    }
    return `build ${oldId} ran from its store until closed, then ${newId} took over and ${oldId}'s store went`;
  } finally {
    await stop();
    fs.rmSync(scratchDir, { recursive: true, force: true });
  }
}

module.exports = { printSizes, checkServer, coldThrottledLoad, checkDownloadOrder, playOffline, checkNewBuild, readProbe };
