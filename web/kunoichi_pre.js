// Runs in front of the game's module (also in its worker threads, where it does
// nothing): the game's command line for the page, the first asset pack and the save
// folder's set-up.
if (typeof importScripts !== 'function') {
  // The assets are unpacked at /assets (web/page/packs.js) and the progress lives on
  // the browser's persistent store (kunoichi_library.js). Extra options come from the
  // page (Module.arguments), for example from its address: ?args=--seed%201.
  // A replay (?args=--replay%20/assets/records/...) plays in a scratch store of its own,
  // never the player's progress.
  var extra = Module['arguments'] || [];
  var saves = extra.indexOf('--replay') >= 0 ? [] : ['--save-dir', '/persistent/kunoichi'];
  Module['arguments'] = ['--assets', '/assets'].concat(saves, extra);
  Module['preRun'] = [].concat(Module['preRun'] || [], function() {
    KunoichiSave.mountAndLoad();
    // The first frame needs the boot pack. A launch straight into a fight, a replay or
    // one with the developer keys (which jump between zones) skips the loading screens
    // that fetch the others, so it waits for every pack.
    var args = Module['arguments'];
    var all = args.some(function(a) { return a === '--fight' || a === '--replay' || a === '--dev-keys'; });
    var names = all ? window.kunoichiPacks.names : ['boot'];
    addRunDependency('kunoichi-packs');
    Promise.all(names.map(function(name) { return window.kunoichiPacks.load(name); })).then(function() {
      removeRunDependency('kunoichi-packs');
    }, function(e) {
      Module['onAbort']('the game\u2019s files cannot be loaded: ' + e);
    });
  });
}
