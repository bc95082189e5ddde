// What an engine page adds to Emscripten's glue (--pre-js): its boot, its storage and its
// gestures.
//
// Two things must be in place before the engine reads them, both fetched while the program
// itself downloads and compiles:
//  - the data folder, read back from IndexedDB: the memory file system's copy of it is mounted
//    over IndexedDB (IDBFS) at Module.bcDataFolder;
//  - the few files under the assets folder that the engine reads at start (settings.json),
//    fetched into Module.bcAssetsFolder. Everything else is fetched when it is needed.
// Module.bcStorage keeps the data folder's IndexedDB copy up to date: persist(path) writes one
// file through at once, and the whole folder is synced a moment after the last write and when
// the page is hidden or left. A page that goes right after a write may take its IndexedDB
// transaction with it (Chromium aborts one still under way), so a small file is also kept in
// localStorage, which is written before persist() returns, until its transaction has committed;
// the next start puts what is still kept there back into the data folder.
//
// Browsers start a page's audio only inside a gesture's own handler, and WebKit counts a
// touchend or a click, never a touchstart: the first of those resumes the audio (OpenAL's Web
// Audio context), unless the engine has paused it. A first touch also takes the page full screen
// and asks for landscape where the browser allows it; a refusal changes nothing.
//
// The browser's back button is the device's back key (Module.bcBackPresses counts the presses
// the engine has not taken yet): a gesture leaves an entry in the page's history for the button
// to take back, and the next gesture leaves another. Browsers skip entries made without one.
Module.bcDataFolder = '/data';
Module.bcAssetsFolder = '/assets';
(function() {
  // A page may name more (a pre-js before this one).
  var bootFiles = Module.bcBootFiles || ['settings.json'];
  var fetched = bootFiles.map(function(name) {
    return fetch('assets/' + name, {cache: 'no-cache'}).then(function(response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function(bytes) {
      return {name: name, bytes: new Uint8Array(bytes)};
    }, function(error) {
      // The engine says what is missing when it reads it.
      console.warn('boot: assets/' + name + ' could not be fetched: ' + error.message);
      return null;
    });
  });

  var mounted = false;
  var syncing = false;
  var again = false;
  var timer = 0;
  // The whole folder: deletions and renames too, which persist() does not carry.
  function syncAll() {
    if (!mounted) return;
    clearTimeout(timer);
    timer = 0;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function(error) {
      syncing = false;
      if (error) console.warn('storage: the data folder could not be saved: ' + error);
      if (again) {
        again = false;
        syncAll();
      }
    });
  }

  // Small files written but perhaps not committed to IndexedDB yet, by path:
  // {n: a number of this write, d: the contents in base64}.
  var journal = {
    prefix: 'bc-journal:',
    most: 256 * 1024,
    written: 0,
    keep: function(path) {
      try {
        var bytes = FS.readFile(path);
        if (bytes.length > journal.most) return 0;
        var text = '';
        for (var i = 0; i < bytes.length; i += 0x8000) {
          text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        }
        var n = Date.now() * 1000 + (++journal.written % 1000);
        localStorage.setItem(journal.prefix + path, JSON.stringify({n: n, d: btoa(text)}));
        return n;
      } catch (e) {
        return 0;  // no localStorage (a private window), or it is full: IndexedDB alone
      }
    },
    forget: function(path, n) {
      try {
        var kept = JSON.parse(localStorage.getItem(journal.prefix + path) || 'null');
        if (kept && kept.n === n) localStorage.removeItem(journal.prefix + path);
      } catch (e) {}
    },
    // At start, after the data folder has been read back: what a page that went too soon left.
    replay: function() {
      var paths = [];
      try {
        for (var i = 0; i < localStorage.length; i++) {
          var key = localStorage.key(i);
          if (key.indexOf(journal.prefix + Module.bcDataFolder + '/') === 0) {
            paths.push(key.substring(journal.prefix.length));
          }
        }
      } catch (e) {
        return;
      }
      paths.forEach(function(path) {
        try {
          var kept = JSON.parse(localStorage.getItem(journal.prefix + path));
          var text = atob(kept.d);
          var bytes = new Uint8Array(text.length);
          for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
          FS.mkdirTree(PATH.dirname(path));
          FS.writeFile(path, bytes);
          Module.bcStorage.persist(path);
        } catch (e) {
          console.warn('storage: ' + path + ' could not be restored: ' + e);
        }
      });
    },
  };

  Module.bcStorage = {
    // Writes the file (and the folders down to it) into IndexedDB in a transaction started
    // before this returns; a small file is also kept in the journal until it has committed.
    persist: function(path) {
      var root = Module.bcDataFolder;
      if (path.indexOf(root + '/') !== 0) return;
      var db = IDBFS.dbs[root];
      if (!db) return syncAll();
      var paths = [];
      for (var at = path; at !== root; at = PATH.dirname(at)) paths.unshift(at);
      var transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      } catch (e) {
        return syncAll();
      }
      var kept = journal.keep(path);
      transaction.oncomplete = function() { journal.forget(path, kept); };
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      paths.forEach(function(p) {
        IDBFS.loadLocalEntry(p, function(error, entry) {
          if (!error) IDBFS.storeRemoteEntry(store, p, entry, function() {});
        });
      });
      transaction.onerror = function(e) {
        console.warn('storage: ' + path + ' could not be saved: ' + transaction.error);
        e.preventDefault();
      };
      if (transaction.commit) transaction.commit();
      clearTimeout(timer);
      timer = setTimeout(syncAll, 1000);
    },
    syncAll: syncAll,
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function() {
    addRunDependency('bc-boot');
    FS.mkdirTree(Module.bcDataFolder);
    FS.mount(IDBFS, {}, Module.bcDataFolder);
    mounted = true;
    var dataRead = new Promise(function(done) {
      FS.syncfs(true, function(error) {
        // Private windows and full disks have no IndexedDB: the game then keeps its data for
        // this visit only.
        if (error) console.warn('storage: the saved data could not be read: ' + error);
        done();
      });
    });
    Promise.all([dataRead].concat(fetched)).then(function(results) {
      journal.replay();
      FS.mkdirTree(Module.bcAssetsFolder);
      results.slice(1).forEach(function(file) {
        if (file) FS.writeFile(Module.bcAssetsFolder + '/' + file.name, file.bytes);
      });
      removeRunDependency('bc-boot');
    });
  });

  // A hidden page may be closed or frozen without another word.
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') syncAll();
  });
  window.addEventListener('pagehide', syncAll);

  function startAudio() {
    if (typeof AL === 'undefined' || AL.paused) return;
    for (var id in AL.contexts) {
      var context = AL.contexts[id].audioCtx;
      if (context && context.state === 'suspended') context.resume();
    }
  }
  var turned = false;
  function lockLandscape() {
    if (screen.orientation && screen.orientation.lock) {
      screen.orientation.lock('landscape').catch(function() {});
    }
  }
  function askLandscape() {
    if (turned) return;
    turned = true;
    var page = document.documentElement;
    if (!document.fullscreenElement && document.fullscreenEnabled && page.requestFullscreen) {
      page.requestFullscreen({navigationUI: 'hide'}).then(lockLandscape, function() {});
    } else {
      lockLandscape();
    }
  }

  Module.bcBackPresses = 0;
  var armed = false;
  function armBack() {
    if (armed) return;
    armed = true;
    history.pushState({bramblecove: true}, '');
  }
  window.addEventListener('popstate', function() {
    if (!armed) return;
    armed = false;
    Module.bcBackPresses++;
  });

  ['touchend', 'click', 'keydown'].forEach(function(type) {
    window.addEventListener(type, startAudio, true);
    window.addEventListener(type, armBack, true);
  });
  window.addEventListener('touchend', askLandscape, true);
  // Safari's pinch gesture, which touch-action does not stop.
  document.addEventListener('gesturestart', function(e) { e.preventDefault(); });
})();
