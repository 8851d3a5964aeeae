// Runs inside the game's module before main: the saved files are brought back from the
// browser's database into "/save" before the game reads them.
Module['preRun'] = Module['preRun'] || [];
if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'].push(function() {
  // What the page and its test read: writes asked for, writes stored, failures.
  Module['blockhaulSaves'] = { requested: 0, synced: 0, busy: false, again: false, failures: 0, loaded: false };
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('blockhaul-saves');
  FS.syncfs(true, function(err) {
    // Without the database (a private window of some browsers) the game still plays; its
    // progress lasts as long as the tab.
    if (err) console.warn('blockhaul: no saved game could be read from the browser (' + err + '); progress lasts until the tab closes');
    else Module['blockhaulSaves'].loaded = true;
    removeRunDependency('blockhaul-saves');
  });
});
