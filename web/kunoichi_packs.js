// The game's side of the asset packs (web/page/packs.js fetches and unpacks them):
// engine/core/asset_packs.cpp asks for a pack by name and gets its progress back,
// below 1 while the bytes arrive and 1 once its files are in the file system.
mergeInto(LibraryManager.library, {
  // need: AssetPacks::Need (0 a screen waits for it, 1 the music asked for now, 2 ahead).
  engine_fetch_pack__sig: 'viii',
  engine_fetch_pack: function(name, token, need) {
    var pack = UTF8ToString(name);
    function report(fraction) { Module['_engine_pack_progress'](token, fraction); }
    var needs = ['screen', 'music', 'ahead'];
    window.kunoichiPacks.load(pack, function(f) { report(Math.min(f, 0.999)); }, needs[need] || 'screen').then(function() {
      report(1);
    }, function(e) {
      // load() tries again until it succeeds; an error here is a fault of the page.
      console.error('kunoichi: the pack ' + pack + ' cannot be loaded: ' + e);
    });
  },

  // Downloaded ahead (and kept by the page) but written only when fetched.
  engine_prefetch_pack__sig: 'vi',
  engine_prefetch_pack: function(name) {
    window.kunoichiPacks.fetch(UTF8ToString(name), null, 'ahead');
  },
});
