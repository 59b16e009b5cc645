// The page around the game: installable and offline, a full-screen button,
// and the browser's back button pausing the level as a lost focus does.
'use strict';
(function () {
  var canvas = document.getElementById('canvas');

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('warning: no offline copy: ' + e);
      });
    });
  }

  var fullscreen = document.getElementById('fullscreen');
  if (!document.fullscreenEnabled) fullscreen.hidden = true;
  fullscreen.addEventListener('click', function () {
    document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      // Where the browser allows it, a full-screen phone stays landscape.
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
    }).catch(function () {});
    canvas.focus();
  });

  // A lost focus pauses a level (the game hears the window's blur). The
  // back button does the same once: it leaves the page only when pressed
  // again before the player is back at the controls.
  function pauseGame() { window.dispatchEvent(new FocusEvent('blur')); }
  var armed = false;
  function arm() {
    if (armed) return;
    history.pushState({ brasmoor: true }, '');
    armed = true;
  }
  window.addEventListener('popstate', function () {
    if (!armed) return;
    armed = false;
    pauseGame();
  });
  ['pointerdown', 'touchstart', 'keydown'].forEach(function (kind) {
    window.addEventListener(kind, arm, { passive: true });
  });
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) pauseGame();
  });
})();
