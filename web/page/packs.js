// The game's asset packs (build.js names them): fetched when the game asks for them,
// with progress, stored in the build's cache for offline play, unpacked into the
// game's file system. A fetch that fails (no network, a server gone) is tried again
// until it succeeds, while the page says what it waits for; the game's loading screen
// simply waits meanwhile.
//
// window.kunoichiPacks:
//   fetch(name, onProgress)   -> Promise of the pack's files [[path, Uint8Array], ...] (a link:
//                                [path, null, target]);
//                                onProgress(fraction) as bytes arrive; one fetch per pack
//   load(name, onProgress)    -> Promise: fetched and written into the module's file
//                                system (Module.FS), once per pack
//   fetched, installed        name -> bytes / true, for tests
//   timings                   name -> page clock (ms) when its fetch began, its bytes
//                                arrived and its files were written, and from where
//                                ('cache': the build's store, or 'network')
(function () {
  'use strict';
  var build = window.kunoichiBuild;
  var cacheName = 'kunoichi-' + build.id;
  var retryMs = [1000, 2000, 4000, 8000];
  var running = {};
  var notice = document.getElementById('network');

  function say(text) {
    if (!notice) return;
    notice.textContent = text || '';
    notice.classList.toggle('shown', !!text);
  }

  // The pack's bytes, from the cache if this build stored them, else from the server
  // (then stored). A stream reader counts the bytes for the progress.
  async function download(pack, onProgress) {
    var url = new URL(pack.url, location.href).href;
    var cache = null;
    try { cache = window.caches ? await caches.open(cacheName) : null; } catch (e) { /* no storage */ }
    var response = cache ? await cache.match(url) : null;
    var fromCache = !!response;
    api.sources[pack.url] = fromCache ? 'cache' : 'network';
    // Named by their content: the browser's own cache may answer.
    if (!response) response = await fetch(url);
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

  function fetchPack(name, onProgress) {
    var pack = build.packs[name];
    if (!pack) return Promise.reject(new Error('no pack named ' + name));
    if (running[name]) {
      running[name].listeners.push(onProgress);
      return running[name].promise;
    }
    var entry = running[name] = { listeners: [onProgress], fraction: 0 };
    function report(f) {
      entry.fraction = f;
      entry.listeners.forEach(function (l) { if (l) l(f); });
    }
    entry.promise = (async function () {
      for (var attempt = 0; ; attempt++) {
        try {
          var began = performance.now();
          var bytes = await download(pack, report);
          say('');
          api.fetched[name] = bytes.length;
          api.timings[name] = { began: began, arrived: performance.now(), from: api.sources[pack.url] };
          return unpack(name, bytes);
        } catch (e) {
          console.warn('kunoichi: fetching ' + name + ' failed (' + e.message + '); trying again');
          say(navigator.onLine === false ? 'Waiting for the network to fetch the game\u2019s files\u2026'
                                         : 'Fetching the game\u2019s files again\u2026');
          if (attempt === 1) restartOnNewerBuild();
          report(0);
          await new Promise(function (r) { setTimeout(r, retryMs[Math.min(attempt, retryMs.length - 1)]); });
        }
      }
    })();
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
  function load(name, onProgress) {
    if (!loaded[name]) {
      loaded[name] = fetchPack(name, onProgress).then(function (files) {
        install(files);
        api.installed[name] = true;
        api.timings[name].installed = performance.now();
      });
    } else if (running[name]) {
      running[name].listeners.push(onProgress);
      if (onProgress) onProgress(running[name].fraction);
    }
    return loaded[name];
  }

  var api = window.kunoichiPacks = { fetch: fetchPack, load: load, fetched: {}, installed: {}, timings: {}, sources: {},
                                     names: Object.keys(build.packs) };
  // Back online: waiting fetches need not sit out their pause.
  window.addEventListener('online', function () { say(''); });
})();
