// The page's side of the player's data folder: /data lives in the browser's IndexedDB (IDBFS).
// Before the game starts, what was saved is read back into memory; after each game frame that
// ran, whatever changed in the folder is written back. A save counts as done only once the
// browser reports it durable: until then the page is "saving" (document.body.dataset.saved is
// "no", Module.xqWhenSaved() has not resolved) and leaving the page asks first.
// Only the page's main thread: the engine's worker threads load this file too.
if (typeof window !== 'undefined' && !ENVIRONMENT_IS_PTHREAD) {
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('xq-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('xiangqi: the saved data could not be read back: ' + err);
    persist.synced = signature();
    removeRunDependency('xq-data');
  });
});

var persist = { synced: '', syncing: false, again: false, waiters: [] };

// Every file of the folder with its time and size: what a sync would have to write. The log
// alone starts no sync (it changes with every line); it goes along with the next save.
function signature() {
  var out = [];
  (function walk(path) {
    var names;
    try { names = FS.readdir(path); } catch (e) { return; }
    names.sort().forEach(function (name) {
      if (name == '.' || name == '..' || name.indexOf('xiangqi.log') == 0) return;
      var full = path + '/' + name;
      var st = FS.stat(full);
      out.push(full + ':' + st.mtime.getTime() + ':' + st.size);
      if (FS.isDir(st.mode)) walk(full);
    });
  })('/data');
  return out.join('|');
}

function markSaved(saved) {
  if (document.body) document.body.dataset.saved = saved ? 'yes' : 'no';
  if (saved) {
    var w = persist.waiters;
    persist.waiters = [];
    w.forEach(function (resolve) { resolve(); });
  }
}

function syncNow() {
  if (persist.syncing) { persist.again = true; return; }
  var now = signature();
  if (now == persist.synced) { markSaved(true); return; }
  persist.syncing = true;
  markSaved(false);
  FS.syncfs(false, function (err) {
    persist.syncing = false;
    if (err) {
      console.warn('xiangqi: saving to the browser\'s storage failed: ' + err);
      persist.again = true;
      setTimeout(syncNow, 1000);
      return;
    }
    persist.synced = now;
    if (persist.again) { persist.again = false; syncNow(); return; }
    if (signature() != persist.synced) { syncNow(); return; }
    markSaved(true);
  });
}

Module['xqPersistCheck'] = function () {
  if (persist.syncing) { persist.again = true; return; }
  if (signature() != persist.synced) syncNow();
};
Module['xqPersistNow'] = syncNow;
// Resolves once everything written so far is durable in the browser's storage.
Module['xqWhenSaved'] = function () {
  return new Promise(function (resolve) {
    if (!persist.syncing && signature() == persist.synced) { resolve(); return; }
    persist.waiters.push(resolve);
    syncNow();
  });
};

// Leaving while a save is on its way asks first; hiding the page saves at once.
function saveNow() {
  if (Module['_xq_save_now'] && runtimeInitialized) Module['_xq_save_now'](); else syncNow();
}
window.addEventListener('beforeunload', function (e) {
  saveNow();
  if (persist.syncing || signature() != persist.synced) {
    e.preventDefault();
    e.returnValue = '';
  }
});
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState == 'hidden') saveNow();
});
window.addEventListener('pagehide', saveNow);

// Input ends the game loop's idle wait at once (web_main.cpp): after the event has reached SDL's
// own handlers, so the loop finds it queued.
['pointerdown', 'pointerup', 'pointermove', 'touchstart', 'touchmove', 'touchend', 'mousedown',
 'mouseup', 'mousemove', 'wheel', 'keydown', 'keyup', 'resize'].forEach(function (type) {
  window.addEventListener(type, function () {
    setTimeout(function () { if (Module['_xq_wake'] && runtimeInitialized) Module['_xq_wake'](); }, 0);
  }, {passive: true});
});

// The clipboard the game reads (platform/services/system_native_web.cpp): what the player
// pastes into the page, or what the browser lets us read when the page gets the focus.
document.addEventListener('paste', function (e) {
  var text = e.clipboardData && e.clipboardData.getData('text/plain');
  if (text) Module['xqClipboardText'] = text;
});
window.addEventListener('focus', function () {
  if (navigator.clipboard && navigator.clipboard.readText) {
    navigator.clipboard.readText().then(function (text) {
      if (text) Module['xqClipboardText'] = text;
    }).catch(function () {});
  }
});
}
