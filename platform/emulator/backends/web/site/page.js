// Runs before the program: ties the module to the page (canvas, the program's name, the end
// screen, the one-tap permission for tilt) and offers the stepped clock to a test harness that
// defined `Module = {vantrelStepped: true}` before the page's scripts ran (no URL turns it on, so a
// visitor's link cannot freeze the game):
//   await Module.vantrelStep(frame)  runs the program up to the start of that 40 ms frame interval
//                                    and resolves once it waits there, the canvas showing it.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var kFrameMicroseconds = 40000;
  Module['canvas'] = document.getElementById('canvas');
  // The program finds its level file beside itself, in the page's packed folder.
  Module['thisProgram'] = '/vantrel/vantrel.exe';

  Module['vantrelFit'] = function () {
    var canvas = Module['canvas'];
    var scale = Math.min(window.innerWidth / canvas.width, window.innerHeight / canvas.height);
    canvas.style.width = Math.floor(canvas.width * scale) + 'px';
    canvas.style.height = Math.floor(canvas.height * scale) + 'px';
  };
  window.addEventListener('resize', function () { Module['vantrelFit'](); });
  Module['vantrelFit']();

  Module['onExit'] = function (code) {
    document.getElementById('ended').hidden = false;
  };
  document.getElementById('restart').addEventListener('click', function () {
    location.reload();
  });

  // Where the browser asks before it reports motion (on a touch device, where the program tilts),
  // a button offers to ask, one tap; it shows only while no reading has come.
  if (typeof DeviceMotionEvent !== 'undefined' && navigator.maxTouchPoints > 0 &&
      typeof DeviceMotionEvent.requestPermission === 'function') {
    var button = document.getElementById('tilt');
    var moved = false;
    var hide = function () { moved = true; button.hidden = true; };
    window.addEventListener('devicemotion', hide, {passive: true});
    setTimeout(function () { button.hidden = moved; }, 1000);
    button.addEventListener('click', function () {
      DeviceMotionEvent.requestPermission().then(hide, hide);
    });
  }

  Module['vantrelStepped'] = Module['vantrelStepped'] === true;
  Module['vantrelAllowedUntil'] = 0;
  var waiting = [];
  Module['vantrelReached'] = function (allowed) {
    Module['vantrelReachedAt'] = allowed;
    waiting = waiting.filter(function (w) {
      if (w.until > allowed) return true;
      w.resolve();
      return false;
    });
  };
  Module['vantrelStep'] = function (frame) {
    var until = frame * kFrameMicroseconds;
    Module['vantrelAllowedUntil'] = Math.max(Module['vantrelAllowedUntil'], until);
    return new Promise(function (resolve) { waiting.push({until: until, resolve: resolve}); });
  };
})();
