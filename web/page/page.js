// The page around the game: module settings, the loading notice and the page's own first
// frame (boot_screen.js) until the game's first, the game's code and
// first asset pack fetched at once (the menu's next), the service worker that keeps the game
// playable offline, fullscreen and landscape on the first tap, sound unlocked by the
// first touch or key, a phone held upright sent to the background, the back gesture
// kept on the page as the game's back key, the closing screen once the game has ended,
// and figures for tests (window.kunoichiPage). The game itself (kunoichi.js) handles
// drawing, input, resizes and going to the background when the page is hidden.
(function () {
  'use strict';
  var status = document.getElementById('status');
  var canvas = document.getElementById('canvas');
  var closing = document.getElementById('closing');
  var page = window.kunoichiPage = {
    started: performance.now(),  // ms, page clock
    firstFrameMs: null,          // ms from page start to the first drawn frame
    frames: 0,                   // animation frames the game has run
    busyMs: 0,                   // ms spent inside those frames (the game's own frame cost)
    errors: [],
    running: false,              // the game's module has started
    ended: false,                // the game has ended (quit): the closing screen shows
    backPresses: 0,              // back gestures or keys handed to the game as its back key
    closeWatcher: null,          // what holds the back gesture before the first tap, if any
  };

  // Extra command-line options from the address, e.g. ?args=--seed%201%20--fixed-dt%200.0166
  var extra = new URLSearchParams(location.search).get('args');

  window.Module = {
    canvas: canvas,
    arguments: extra ? extra.split(/\s+/).filter(Boolean) : [],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { if (text) status.textContent = text; },
    onAbort: function (what) {
      page.errors.push(String(what));
      status.classList.remove('done');
      hideBootScreen();
      // Without shared memory the reason is already shown, and is the one that helps.
      if (typeof SharedArrayBuffer !== 'undefined') status.textContent = 'The game stopped: ' + what;
    },
    onRuntimeInitialized: function () {
      page.running = true;
      tellUpright();
      watchBack();
    },
    // The game's main loop has stopped (it was quit): its last frame would look frozen.
    onMainLoopEnded: function (exitStatus) {
      page.ended = true;
      page.exitStatus = exitStatus;
      closing.classList.add('shown');
      dropWatcher();
      // The back gesture leaves the page again: our own history entry goes.
      if (backArmed) {
        backArmed = false;
        history.back();
      }
    },
    preRun: [function () {
      // Count the game's frames: each one is an animation frame the module asked for.
      var request = window.requestAnimationFrame;
      window.requestAnimationFrame = function (callback) {
        return request.call(window, function (time) {
          var begin = performance.now();
          callback(time);
          page.busyMs += performance.now() - begin;
          page.frames++;
          if (page.firstFrameMs === null) {
            page.firstFrameMs = performance.now() - page.started;
            status.classList.add('done');
            // In the frame the game has just drawn: the canvas and the page change together.
            hideBootScreen();
            registerWorker();
          }
        });
      };
    }],
  };

  // The first frame needs the code and the boot pack: both start downloading at once,
  // rather than the code once kunoichi.js has arrived and run, and the code compiles as
  // it streams in (the server sends it as application/wasm).
  var code = fetch('kunoichi.wasm', { credentials: 'same-origin' });
  window.kunoichiPacks.fetch('boot');
  // The code's script is fetched here too, and its bytes handed to the game's worker
  // threads, which would otherwise fetch it again just as the game is about to start.
  fetch('kunoichi.js', { credentials: 'same-origin' }).then(function (response) {
    if (!response.ok) throw new Error('kunoichi.js: ' + response.status);
    return response.blob();
  }).then(function (bytes) {
    var blob = new Blob([bytes], { type: 'text/javascript' });
    Module.mainScriptUrlOrBlob = blob;
    var script = document.createElement('script');
    script.src = URL.createObjectURL(blob);
    document.body.appendChild(script);
  }).catch(function (e) {
    Module.onAbort('the game\u2019s code cannot be loaded: ' + e.message);
  });
  Module.instantiateWasm = function (imports, receive) {
    WebAssembly.instantiateStreaming(code, imports).catch(function (e) {
      // A server that sends another type: compiled once it is all in.
      console.warn('kunoichi: the code is compiled after its download (' + e.message + ')');
      return fetch('kunoichi.wasm', { credentials: 'same-origin' }).then(function (response) {
        if (!response.ok) throw new Error('kunoichi.wasm: ' + response.status);
        return response.arrayBuffer();
      }).then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    }).then(function (result) {
      receive(result.instance, result.module);
    }, function (e) {
      Module.onAbort('the game\u2019s code cannot be loaded: ' + e.message);
    });
    return {};
  };
  // The menu's packs (one per phase of its loading screen, in that order) are what the
  // game asks for next: they start the moment the code is in, so that the network is
  // not idle while the code is set up and the game starts (the game's own start-up
  // holds the page for a while on a slow phone).
  var menuPacks = ['menu-images', 'menu-anims', 'menu-sounds'];
  function fetchMenu() {
    return Promise.all(menuPacks.map(function (name) { return window.kunoichiPacks.fetch(name); }));
  }
  function fetchMenuWhenCodeIsIn() {
    if (typeof PerformanceObserver !== 'function') return code.then(fetchMenu, fetchMenu);
    var observer = new PerformanceObserver(function (list) {
      if (list.getEntries().some(function (e) { return /\/kunoichi\.wasm$/.test(e.name); })) {
        observer.disconnect();
        fetchMenu();
      }
    });
    observer.observe({ type: 'resource', buffered: true });
  }
  fetchMenuWhenCodeIsIn();

  // Offline play: the service worker stores this build (sw.js). Only where the browser
  // offers it (a secure context); the game plays the same without it. It is registered
  // once the first frame is drawn and the menu's packs are in: what it stores is then in
  // the browser's cache (a check with the server each), where registered at once it
  // would download the code a second time beside the page on a slow network.
  function registerWorker() {
    if (!navigator.serviceWorker) return;
    fetchMenu().then(function () {
      return navigator.serviceWorker.register('sw.js');
    }).catch(function (e) {
      console.warn('kunoichi: no offline copy (' + e.message + ')');
    });
  }

  if (typeof SharedArrayBuffer === 'undefined') {
    status.textContent = 'This page needs cross-origin isolation (the server must send the ' +
                         'Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy headers).';
    hideBootScreen();
  }

  // The page's own first frame (boot_screen.js) gives way to the game's, or to a message.
  function hideBootScreen() {
    if (window.kunoichiBoot) window.kunoichiBoot.hide();
  }

  // Fullscreen and landscape need a user gesture: the first tap gives one.
  function goFullscreen(event) {
    if (event.pointerType !== 'touch') return;
    window.removeEventListener('pointerup', goFullscreen, true);
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request || document.fullscreenElement) return;
    Promise.resolve(request.call(root, { navigationUI: 'hide' })).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () { /* the browser may refuse; the game plays as it is */ });
  }
  window.addEventListener('pointerup', goFullscreen, true);

  // A phone held upright shows the turn notice (index.html asks the same question) and
  // keeps the game in the background meanwhile: no steps, no time, no sound.
  var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  function tellUpright() {
    if (page.running && !page.ended) Module._engine_set_upright(upright.matches ? 1 : 0);
  }
  if (upright.addEventListener) upright.addEventListener('change', tellUpright);
  else upright.addListener(tellUpright);

  // The phone's back gesture or key goes back in the page's history, which would leave
  // the game. While it runs, an entry of our own is on top: going back from it stays
  // on the page, puts it back, and hands the game its back key (Escape: back or pause).
  // It is put there on the first tap, since browsers skip entries made without one.
  var backArmed = false;
  // A reload keeps the entry that was on top, ours included; but going back from it
  // would load the page anew (it belongs to the page before the reload). It becomes
  // the page's plain entry, and the first tap puts a new one of ours above it.
  if (history.state && history.state.kunoichiBack) history.replaceState(null, '');
  function armBack() {
    if (backArmed || page.ended || !page.running) return;
    backArmed = true;
    // From here the history entry holds the back gesture, which a close watcher would take first.
    dropWatcher();
    history.pushState({ kunoichiBack: true }, '');
  }
  function dropWatcher() {
    if (page.closeWatcher) page.closeWatcher.destroy();
    page.closeWatcher = null;
  }
  // Before the first tap, where the browser offers one, a close watcher holds the back
  // gesture instead (a page may make one without a gesture; Chrome on Android hands it
  // the back gesture before the history). A key's own keydown arms the entry first, so
  // Escape on a keyboard is never handed over twice.
  function watchBack() {
    if (typeof CloseWatcher !== 'function' || backArmed || page.ended || !page.running) return;
    var watcher;
    try {
      watcher = page.closeWatcher = new CloseWatcher();
    } catch (e) {
      return;
    }
    watcher.onclose = function () {
      if (page.closeWatcher === watcher) page.closeWatcher = null;
      if (backArmed || page.ended) return;
      page.backPresses++;
      Module._engine_press_back();
      watchBack();
    };
  }
  window.addEventListener('popstate', function () {
    if (!backArmed || page.ended) return;
    history.pushState({ kunoichiBack: true }, '');
    page.backPresses++;
    Module._engine_press_back();
  });
  ['pointerup', 'keydown'].forEach(function (type) { window.addEventListener(type, armBack, true); });

  // After the game has ended, a tap (or a key) on the closing screen starts it again.
  function startAgain(event) {
    if (!page.ended) return;
    event.preventDefault();
    location.reload();
  }
  closing.addEventListener('pointerup', startAgain);
  window.addEventListener('keydown', function (event) {
    if (event.key === 'Enter' || event.key === ' ') startAgain(event);
  });

  // Browsers keep audio suspended until a gesture; touchend and keydown count (touchstart
  // does not everywhere), so the context is resumed on those until it runs.
  function resumeAudio() {
    var sdl = window.Module && Module.SDL2;
    var context = sdl && sdl.audioContext;
    if (!context || page.ended) return;
    // While the game is in the background its device holds the context suspended.
    if (context.state === 'suspended' && !context.engineHeld) context.resume();
    if (context.state === 'running') {
      ['touchend', 'pointerup', 'keydown'].forEach(function (type) {
        window.removeEventListener(type, resumeAudio, true);
      });
    }
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeAudio, true);
  });

  // The game is full screen: no page scrolling or zooming by gestures.
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
})();
