// The page's side of the game, run inside the module before the game starts:
// the address's query becomes the command line, the data directory lives in
// the browser's storage (IndexedDB), and the game's lines go to the console
// at their level.
(function () {
  var canvas = document.getElementById('canvas');
  Module.canvas = canvas;

  // "?autoplay&scene=MainScene&bench-frames=600" -> --autoplay --scene MainScene --bench-frames 600.
  // A link anyone can write reaches only these: never where the saves live
  // nor where the ad configuration comes from (the page's own origin).
  var taken = {autoplay: false, demo: false, verbose: false, scene: true, seed: true, frames: true, 'bench-frames': true};
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    // "?autoplay&fast": the frames follow one another as fast as the browser
    // runs them, not at the display's refresh. The bot steps the game by
    // fixed steps, so twelve levels then take a few minutes of a test's time.
    if (key === 'fast') { Module.brasmoorFast = true; return; }
    if (!Object.prototype.hasOwnProperty.call(taken, key)) {
      console.warn('warning: the page ignores "' + key + '" in its address');
      return;
    }
    args.push('--' + key);
    if (taken[key]) args.push(value);
  });
  args.push('--data-dir', '/data');
  args.push('--ads-config', new URL('.', location.href).href.replace(/\/$/, ''));
  Module.arguments = args;

  Module.print = function (line) {
    console.log(line);
    // A test's look at the game at the moment it tells a line.
    if (Module.brasmoorLine) Module.brasmoorLine(line);
  };
  Module.printErr = function (line) {
    if (line.indexOf('error: ') === 0) console.error(line);
    else if (line.indexOf('warning: ') === 0) console.warn(line);
    else console.log(line);
  };

  Module.preRun = Module.preRun || [];
  // Emscripten's GL numbers every new texture, buffer and vertex array from
  // one counter and fills each table of them with empty slots up to that
  // number, so the tables grew by a slot for every object ever made (the texts
  // make and drop textures all the time): a quarter of a MB over twelve
  // levels, and on for as long as one plays. The lowest free number is given
  // instead, as a GL driver does (the counter stays above every number given:
  // a name at or above it is refused).
  Module.preRun.push(function () {
    GL.getNewId = function (table) {
      var id = 1;
      while (id < table.length && table[id]) id++;
      GL.counter = Math.max(GL.counter, id + 1);
      return id;
    };
  });

  // The saved files are read back from the browser's storage before the game starts.
  Module.preRun.push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('brasmoor-saves');
    FS.syncfs(true, function (error) {
      if (error) console.warn('warning: the saved files could not be read from the browser: ' + error);
      removeRunDependency('brasmoor-saves');
    });
  });

  // One hand-over to the browser's storage at a time; saves made meanwhile
  // go with the next. Each hand-over writes every changed file in one
  // transaction, so the stored files are always a set the game wrote.
  var persisting = false, again = false;
  Module.brasmoorPersist = function () {
    if (persisting) { again = true; return; }
    persisting = true;
    FS.syncfs(false, function (error) {
      persisting = false;
      if (error) {
        console.error('error: the saves could not be stored in the browser: ' + error);
        Module.ccall('brasmoor_storage_failed', null, ['string'], [String(error)]);
      } else {
        document.documentElement.dataset.saved = String(Date.now());
      }
      if (again) { again = false; Module.brasmoorPersist(); }
    });
  };

  Module.brasmoorEnded = function (status) {
    console.log('brasmoor: the game ended with status ' + status);
    document.documentElement.dataset.ended = String(status);
  };

  Module.onRuntimeInitialized = function () {
    document.documentElement.dataset.started = '1';
    var loading = document.getElementById('loading');
    if (loading) loading.hidden = true;
  };
})();
