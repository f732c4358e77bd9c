// Runs in front of the game's module (also in its worker threads, where it does
// nothing): the game's command line for the page and the save folder's set-up.
if (typeof importScripts !== 'function') {
  // The assets are packaged at /assets and the progress lives on the browser's
  // persistent store (kunoichi_library.js). Extra options come from the page
  // (Module.arguments), for example from its address: ?args=--seed%201.
  // A replay (?args=--replay%20/assets/records/...) plays in a scratch store of its own,
  // never the player's progress.
  var extra = Module['arguments'] || [];
  var saves = extra.indexOf('--replay') >= 0 ? [] : ['--save-dir', '/persistent/kunoichi'];
  Module['arguments'] = ['--assets', '/assets'].concat(saves, extra);
  Module['preRun'] = [].concat(Module['preRun'] || [], function() { KunoichiSave.mountAndLoad(); });
}
