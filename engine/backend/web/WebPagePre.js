// Before the game starts: its data folder is brought back from IndexedDB, and this tab learns
// whether it may write it (one tab per site writes; another plays in memory and is told so).
// A link ".../index.html#level=CODE" opens that level: the code goes to the game as its start-up
// argument "--level CODE" (letters and digits only; the game reads and checks the code itself).
// A new link followed in the same tab changes only the hash: the page starts again on it.
(function () {
  var link = /(?:^#|&)level=([A-Za-z0-9]{1,40})(?:&|$)/.exec(location.hash);
  if (link) Module.arguments = (Module.arguments || []).concat(['--level', link[1]]);
  window.addEventListener('hashchange', function () {
    if (/(?:^#|&)level=/.test(location.hash)) location.reload();
  });
})();
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('zemlo-data');
  Module.zemloSaves = 0;
  var loaded = function () {
    FS.syncfs(true, function (err) {
      if (err) console.error('zemlo: the saved data could not be read from IndexedDB: ' + err);
      removeRunDependency('zemlo-data');
    });
  };
  // Copies the folder to IndexedDB; a copy asked for while one runs follows it, so the last
  // write is always in the last copy.
  var syncing = false, again = false;
  Module.zemloPersist = function () {
    if (!Module.zemloDataOurs) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('zemlo: the game could not be saved to IndexedDB: ' + err);
      else Module.zemloSaves++;
      if (again) { again = false; Module.zemloPersist(); }
    });
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.zemloPersist();
  });
  window.addEventListener('pagehide', function () { Module.zemloPersist(); });
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request('zemlo-data', { ifAvailable: true }, function (lock) {
      Module.zemloDataOurs = lock !== null;
      loaded();
      // Held for the life of the page: the lock goes when the tab does, even when it is killed.
      if (lock) return new Promise(function () {});
    });
  } else {
    Module.zemloDataOurs = true;
    loaded();
  }
});
