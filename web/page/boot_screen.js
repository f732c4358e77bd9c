// The page's own first frame (#boot-screen, see boot_screen.css): shown at once when its
// pictures and its font are decoded, so it never appears piece by piece, and taken away
// for good on the game's first frame (page.js calls hide() inside that frame, so the
// canvas and the page change in the same paint).
//
// window.kunoichiBoot:
//   shownAt   page clock (performance.now(), ms) once the first frame showing the screen
//             has been painted: the frame after the one that showed it has begun; or null
//   hiddenAt  page clock when the game's first frame took its place, or null
//   hide()    takes the screen away (the game draws from then on)
(function () {
  'use strict';
  var screen = document.getElementById('boot-screen');
  // Taken before page.js counts the game's frames through the same function.
  var nextFrame = window.requestAnimationFrame.bind(window);
  var boot = window.kunoichiBoot = { shownAt: null, hiddenAt: null, hide: hide };

  function hide() {
    if (boot.hiddenAt !== null) return;
    boot.hiddenAt = performance.now();
    if (screen) screen.remove();
  }

  if (!screen) return;
  var waits = Array.prototype.map.call(screen.querySelectorAll('img'), function (img) {
    return img.decode().catch(function () {
      // Some browsers refuse to decode ahead what they have loaded; shown, it decodes anyway.
      if (!img.complete || !img.naturalWidth) throw new Error(img.getAttribute('data-name') + ' did not load');
    });
  });
  var text = screen.querySelector('.text');
  if (text && document.fonts && document.fonts.load) {
    waits.push(document.fonts.load('20px "KunoichiBoot"', text.textContent));
  }
  Promise.all(waits).then(function () {
    if (boot.hiddenAt !== null) return;
    screen.classList.add('shown');
    nextFrame(function () {
      nextFrame(function () {
        if (boot.hiddenAt === null) boot.shownAt = performance.now();
      });
    });
  }, function (e) {
    // Offline before the picture was ever stored, say: the page stays black until the game.
    console.warn('kunoichi: the page shows no first frame of its own (' + e.message + ')');
  });
})();
