// Saved progress in the browser. The save folder is an IndexedDB-backed file system
// (IDBFS) mounted at /persistent; the game's SQLite store lives there like a file on
// disk. IndexedDB is written only by an explicit, asynchronous sync, so one is started
// whenever SQLite asks for durability (every fsync of a commit), and again when the
// page is hidden or closed. Syncs never overlap: a request during one runs after it.
mergeInto(LibraryManager.library, {
  $KunoichiSave__deps: ['$FS', '$IDBFS'],
  $KunoichiSave__postset: 'Module["kunoichiSave"] = KunoichiSave;',
  $KunoichiSave: {
    mountPoint: '/persistent',
    mounted: false,   // IndexedDB answered: syncs can run
    syncing: false,
    again: false,     // a sync was asked for while one ran
    flushes: 0,       // syncs finished without error
    failures: 0,
    lastError: '',
    loadError: '',    // why the saved files could not be read at start, if they could not

    // Before main(): mounts the folder and reads what IndexedDB holds into it. The game
    // starts only afterwards (a run dependency), so the store opens on the saved file.
    mountAndLoad: function() {
      FS.mkdir(KunoichiSave.mountPoint);
      FS.mount(IDBFS, {}, KunoichiSave.mountPoint);
      addRunDependency('kunoichi-save');
      FS.syncfs(true, function(err) {
        if (err) {
          KunoichiSave.loadError = String(err && err.message || err);
          console.error('kunoichi: the saved progress cannot be read from the browser storage (' +
                        KunoichiSave.loadError + '); progress made now will not be kept');
        } else {
          KunoichiSave.mounted = true;
        }
        removeRunDependency('kunoichi-save');
      });
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') KunoichiSave.flush();
      });
      window.addEventListener('pagehide', function() { KunoichiSave.flush(); });
      if (navigator.storage && navigator.storage.persist) {
        // Asks the browser not to evict the store under storage pressure; it may say no.
        navigator.storage.persist().then(function(granted) { KunoichiSave.persistent = granted; });
      }
    },

    // One sync for all the fsyncs of the running code, started when it returns.
    flushSoon: function() {
      if (KunoichiSave.flushQueued) return;
      KunoichiSave.flushQueued = true;
      Promise.resolve().then(function() {
        KunoichiSave.flushQueued = false;
        KunoichiSave.flush();
      });
    },

    flush: function() {
      if (!KunoichiSave.mounted) return;
      if (KunoichiSave.syncing) {
        KunoichiSave.again = true;
        return;
      }
      KunoichiSave.syncing = true;
      FS.syncfs(false, function(err) {
        KunoichiSave.syncing = false;
        if (err) {
          // Tried again once the files have settled; a storage that keeps failing
          // (quota, storage switched off) is reported on every try.
          KunoichiSave.failures++;
          KunoichiSave.lastError = String(err && (err.message || err.errno) || err);
          console.error('kunoichi: saving to the browser storage failed: ' + KunoichiSave.lastError);
          if (KunoichiSave.failures < 1000) setTimeout(KunoichiSave.flush, 250);
        } else {
          KunoichiSave.flushes++;
        }
        if (KunoichiSave.again) {
          KunoichiSave.again = false;
          KunoichiSave.flush();
        }
      });
    },

    // No sync running or waiting: everything committed so far is in IndexedDB.
    isIdle: function() { return !KunoichiSave.syncing && !KunoichiSave.again && !KunoichiSave.flushQueued; },
  },

  // SQLite's fsync: a commit is on its way. The sync starts as soon as the running
  // code returns to the browser (a microtask), when the commit is complete: a sync
  // taken mid-transaction would list a journal file that is gone by the time it is
  // read. Files of other folders (memory only) need nothing.
  fd_sync__deps: ['$SYSCALLS', '$KunoichiSave'],
  fd_sync__sig: 'ii',
  fd_sync__proxy: 'sync',
  fd_sync: function(fd) {
    try {
      var stream = SYSCALLS.getStreamFromFD(fd);
      if (stream.node.mount.mountpoint === KunoichiSave.mountPoint) KunoichiSave.flushSoon();
      return 0;
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
  },
});
