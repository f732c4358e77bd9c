// The game's asset packs (build.js names them): fetched when the game asks for them,
// with progress, stored in the build's cache for offline play, unpacked into the
// game's file system. A fetch that fails (no network, a server gone) is tried again
// until it succeeds, while the page says what it waits for; the game's loading screen
// simply waits meanwhile.
//
// One pack downloads at a time, in the order the player needs them (a need given with
// each ask): what a screen waits for ('screen'), then the music asked for now ('music':
// the latest ask; music asked before it falls back among the rest), then what the game
// fetches ahead ('ahead'); within a need, in the order asked. Side by side they would
// share the bandwidth and the one a screen waits for would end later. The next starts
// as the last bytes of the one before are a round trip away (so the network never
// waits for a request), not once the game has unpacked them.
//
// window.kunoichiPacks:
//   fetch(name, onProgress, need)  -> Promise of the pack's files [[path, Uint8Array], ...] (a link:
//                                     [path, null, target]); onProgress(fraction) as bytes
//                                     arrive; one download per pack, asked again with a more
//                                     urgent need it moves up the queue
//   load(name, onProgress, need)   -> Promise: fetched and written into the module's file
//                                     system (Module.FS), once per pack
//   fetched, installed             name -> bytes / true, for tests
//   timings                        name -> page clock (ms) when its download began, was nearly
//                                     in (the next one began), its bytes arrived and its files
//                                     were written, and from where ('cache': the build's store,
//                                     or 'network')
//   Queue                          the download order alone, for tests (see below)
(function () {
  'use strict';
  var build = window.kunoichiBuild;
  var cacheName = 'kunoichi-' + build.id;
  var retryMs = [1000, 2000, 4000, 8000];
  var roundTripMs = Infinity;
  var running = {};
  var notice = document.getElementById('network');

  function say(text) {
    if (!notice) return;
    notice.textContent = text || '';
    notice.classList.toggle('shown', !!text);
  }

  // The pack's bytes, from the cache if this build stored them, else from the server
  // (then stored). A stream reader counts the bytes for the progress.
  async function download(pack, onProgress, nearlyIn) {
    var url = new URL(pack.url, location.href).href;
    var cache = null;
    try { cache = window.caches ? await caches.open(cacheName) : null; } catch (e) { /* no storage */ }
    var response = cache ? await cache.match(url) : null;
    var fromCache = !!response;
    api.sources[pack.url] = fromCache ? 'cache' : 'network';
    // Named by their content: the browser's own cache may answer.
    var asked = performance.now();
    if (!fromCache) response = await fetch(url);
    var answered = performance.now();
    // The network's round trip is the shortest wait for an answer seen: a longer one
    // also holds the time the page was busy before it could take the answer.
    if (!fromCache) roundTripMs = Math.min(roundTripMs, answered - asked);
    var told = false;
    if (!response.ok) throw new Error(pack.url + ': ' + response.status);
    if (cache && !fromCache) {
      // Stored only once whole: a broken download is never kept.
      var copy = response.clone();
      copy.arrayBuffer().then(function (body) {
        if (body.byteLength === pack.bytes) {
          return cache.put(url, new Response(body, { headers: { 'Content-Type': 'application/octet-stream' } }));
        }
      }).catch(function () { /* storage refused: it is fetched again next time */ });
    }
    var bytes = new Uint8Array(pack.bytes);
    var at = 0;
    var reader = response.body.getReader();
    for (;;) {
      var part = await reader.read();
      if (part.done) break;
      if (at + part.value.length > bytes.length) throw new Error(pack.url + ': longer than the build says');
      bytes.set(part.value, at);
      at += part.value.length;
      onProgress(at / bytes.length);
      // Counted from the ask, so that a first burst of bytes never looks like the rate.
      var perMs = at / Math.max(1, performance.now() - asked);
      if (!told && (fromCache || bytes.length - at <= perMs * roundTripMs)) {
        told = true;
        nearlyIn();
      }
    }
    if (at !== bytes.length) throw new Error(pack.url + ': ' + at + ' of ' + bytes.length + ' bytes');
    return bytes;
  }

  function unpack(name, bytes) {
    var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    var magic = String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]);
    if (magic !== 'KPK1') throw new Error('pack ' + name + ' is not a pack');
    var length = view.getUint32(4, true);
    var index = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + length)));
    var at = 8 + length;
    return index.map(function (entry) {
      // [path, 0, target]: a link to another file of the file system.
      if (entry.length > 2) return [entry[0], null, entry[2]];
      var file = [entry[0], bytes.subarray(at, at + entry[1])];
      at += entry[1];
      return file;
    });
  }

  // A build that has gone from the server cannot fetch what it lacks: when a newer
  // one is installed and waiting, the page restarts on it (progress is saved).
  function restartOnNewerBuild() {
    if (!navigator.serviceWorker) return;
    navigator.serviceWorker.getRegistration().then(function (registration) {
      if (!registration || !registration.waiting) return;
      navigator.serviceWorker.addEventListener('controllerchange', function () { location.reload(); });
      registration.waiting.postMessage('kunoichi-take-over');
    });
  }

  var RANK = { screen: 0, music: 1, ahead: 2 };
  function rankOf(need) { return RANK[need] === undefined ? RANK.screen : RANK[need]; }

  // The order alone: start(name, nearlyIn) downloads a pack once and returns a Promise of
  // its contents, calling nearlyIn() when the bytes still to come would arrive within a
  // round trip: the next download starts then, so that its first bytes follow the last
  // ones of this one rather than a round trip later (at most one download is in its
  // last round trip beside the one that follows). arrived(name, contents) runs after the
  // next download has started. A download that fails gives way to the others and takes
  // its place again after a pause (a pack no network can bring must not hold back those
  // the browser has stored).
  function Queue(start, arrived, pauseMs) {
    this.start = start;
    this.arrived = arrived || function () {};
    this.pauseMs = pauseMs || function () { return 0; };
    this.waiting = [];    // { name, rank, order }
    this.current = null;  // the download the next one waits for, until it is nearly in
    this.running = {};    // name -> true while it downloads
    this.failures = {};   // name -> failed attempts
    this.done = {};       // name -> true once its bytes are in
    this.order = 0;
  }
  Queue.prototype.ask = function (name, need) {
    var rank = rankOf(need);
    if (this.done[name]) return;
    if (rank === RANK.music) {
      // The music asked for before is not what the player is about to hear any more.
      this.waiting.forEach(function (w) { if (w.rank === RANK.music && w.name !== name) w.rank = RANK.ahead; });
    }
    if (!this.running[name]) {
      var entry = this.waiting.filter(function (w) { return w.name === name; })[0];
      if (!entry) this.waiting.push({ name: name, rank: rank, order: ++this.order });
      else if (rank < entry.rank) entry.rank = rank;
    }
    this.next();
  };
  Queue.prototype.next = function () {
    if (this.current !== null || !this.waiting.length) return;
    var best = this.waiting.reduce(function (a, b) {
      return b.rank < a.rank || (b.rank === a.rank && b.order < a.order) ? b : a;
    });
    this.waiting.splice(this.waiting.indexOf(best), 1);
    var queue = this;
    var started = this.current = { name: best.name };
    this.running[best.name] = true;
    function release() {
      if (queue.current !== started) return;
      queue.current = null;
      queue.next();
    }
    var download;
    try {
      download = Promise.resolve(queue.start(best.name, release));
    } catch (e) {
      download = Promise.reject(e);
    }
    download.then(function (bytes) {
      delete queue.running[best.name];
      queue.done[best.name] = true;
      release();
      queue.arrived(best.name, bytes);
    }, function () {
      delete queue.running[best.name];
      var failures = queue.failures[best.name] = (queue.failures[best.name] || 0) + 1;
      setTimeout(function () {
        queue.ask(best.name, ['screen', 'music', 'ahead'][best.rank]);
      }, queue.pauseMs(failures));
      release();
    });
  };

  // One attempt at a pack's bytes.
  async function downloadOnce(name, nearlyIn) {
    var entry = running[name];
    var began = performance.now();
    var nearly = null;
    try {
      var bytes = await download(build.packs[name], entry.report, function () {
        nearly = performance.now();
        nearlyIn();
      });
      // A pack that cannot be read is a failed download too: tried again.
      var files = unpack(name, bytes);
    } catch (e) {
      console.warn('kunoichi: fetching ' + name + ' failed (' + e.message + '); trying again');
      say(navigator.onLine === false ? 'Waiting for the network to fetch the game\u2019s files\u2026'
                                     : 'Fetching the game\u2019s files again\u2026');
      if (queue.failures[name] === 1) restartOnNewerBuild();
      entry.report(0);
      throw e;
    }
    if (!Object.keys(running).some(function (n) { return queue.failures[n] && !api.fetched[n] && n !== name; })) say('');
    api.fetched[name] = bytes.length;
    var arrived = performance.now();
    api.timings[name] = { began: began, nearlyIn: nearly === null ? arrived : nearly, arrived: arrived,
                          from: api.sources[build.packs[name].url] };
    return files;
  }

  var queue = new Queue(downloadOnce, function (name, files) {
    running[name].resolve(files);
  }, function (failures) { return retryMs[Math.min(failures - 1, retryMs.length - 1)]; });

  function fetchPack(name, onProgress, need) {
    var pack = build.packs[name];
    if (!pack) return Promise.reject(new Error('no pack named ' + name));
    var entry = running[name];
    if (entry) {
      entry.listeners.push(onProgress);
      if (!api.fetched[name]) queue.ask(name, need);
      return entry.promise;
    }
    entry = running[name] = { listeners: [onProgress], fraction: 0 };
    entry.report = function (f) {
      entry.fraction = f;
      entry.listeners.forEach(function (l) { if (l) l(f); });
    };
    entry.promise = new Promise(function (resolve) { entry.resolve = resolve; });
    queue.ask(name, need);
    return entry.promise;
  }

  function install(files) {
    var FS = window.Module.FS;
    files.forEach(function (file) {
      var path = file[0];
      var dir = path.slice(0, path.lastIndexOf('/'));
      if (dir) FS.mkdirTree(dir);
      if (file[1]) FS.writeFile(path, file[1]);
      else FS.symlink(file[2], path);
    });
  }

  // Fetched and unpacked into the file system, once per pack; the file system must
  // exist (the module's pre-run or later).
  var loaded = {};
  function load(name, onProgress, need) {
    if (!loaded[name]) {
      loaded[name] = fetchPack(name, onProgress, need).then(function (files) {
        install(files);
        api.installed[name] = true;
        api.timings[name].installed = performance.now();
      });
    } else if (running[name]) {
      running[name].listeners.push(onProgress);
      if (onProgress) onProgress(running[name].fraction);
      if (!api.fetched[name]) queue.ask(name, need);
    }
    return loaded[name];
  }

  var api = window.kunoichiPacks = { fetch: fetchPack, load: load, fetched: {}, installed: {}, timings: {}, sources: {},
                                     names: Object.keys(build.packs), Queue: Queue };
  // Back online: waiting fetches need not sit out their pause.
  window.addEventListener('online', function () { say(''); });
})();
