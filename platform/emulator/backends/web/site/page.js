// Runs before the program: ties the module to the page (canvas, the program's name, the loading
// bar, the end screen and the service worker, the wake lock, the tilt switch, the orientation
// lock and the one-tap permission for tilt, the first visit's hint) and offers the stepped clock to a test harness that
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

  // On a touch device the handheld is the phone: its screen is the page in device pixels (CSS
  // pixels times the pixel ratio, rounded down so that it never overhangs the page), and its
  // chrome is drawn at the same ratio (a logical DPI of 96 times it), so the 26-pixel bars are 26
  // CSS pixels. The longer side is bounded: a frame costs in proportion to the screen's pixels,
  // and 2560 keeps the common 1080 x 2400 phones at their own pixels while a 1440 x 3200 one
  // draws at 80 %, its canvas scaled up. A desktop page keeps the classic 240 x 320 handheld,
  // scaled up with crisp pixels: a window is resized at will, and the program refits its board
  // only on a display reset.
  var kLongestSide = 2560;
  var kSmallestSide = 64; // what the emulator takes
  var touch = navigator.maxTouchPoints > 0;
  var pixelsPerCss = 0; // screen pixels per CSS pixel on a phone; 0 on a desktop page
  if (touch) {
    var ratio = window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
    var cssWidth = window.innerWidth, cssHeight = window.innerHeight;
    pixelsPerCss = Math.min(ratio, kLongestSide / Math.max(cssWidth, cssHeight, 1));
    var side = function (css) { return Math.max(kSmallestSide, Math.floor(css * pixelsPerCss)); };
    var width = side(cssWidth), height = side(cssHeight);
    // The emulator's screen size is the device's at rotation 0; the turn comes with the page's
    // orientation, as the device's rotation.
    var angle = screen.orientation ? screen.orientation.angle : window.orientation || 0;
    var turned = Math.abs(Math.round(angle / 90)) % 2 === 1;
    var dpi = Math.max(96, Math.round(96 * pixelsPerCss));
    Module['arguments'] = ['--screen', (turned ? height : width) + 'x' + (turned ? width : height),
                           '--dpi', String(dpi)];
  }

  // The canvas shows the screen at one screen pixel per device pixel while the page has room
  // (a phone's page, as it was when the handheld was made), and otherwise as large as fits: when
  // the page shrinks without a turn (a browser bar appears) the handheld keeps its screen, since
  // the program refits its board only when the display is reset.
  Module['vantrelFit'] = function () {
    var canvas = Module['canvas'];
    var fits = Math.min(window.innerWidth / canvas.width, window.innerHeight / canvas.height);
    if (pixelsPerCss > 0) {
      var scale = Math.min(fits, 1 / pixelsPerCss);
      canvas.style.width = canvas.width * scale + 'px';
      canvas.style.height = canvas.height * scale + 'px';
    } else {
      canvas.style.width = Math.floor(canvas.width * fits) + 'px';
      canvas.style.height = Math.floor(canvas.height * fits) + 'px';
    }
  };
  window.addEventListener('resize', function () { Module['vantrelFit'](); });
  Module['vantrelFit']();

  // What the page remembers between visits; a browser that keeps nothing (or refuses) forgets.
  var remembered = function (key) {
    try { return localStorage.getItem('vantrel.' + key); } catch (e) { return null; }
  };
  var remember = function (key, value) {
    try { localStorage.setItem('vantrel.' + key, value); } catch (e) { /* forgotten */ }
  };

  // The screen stays on while the game runs in sight (tilting touches nothing, so the phone would
  // dim and lock mid-game); hidden or ended, the lock goes.
  var ended = false;
  var wakeLock = null; // the request's promise while the lock is wanted
  var keepAwake = function (awake) {
    if (!navigator.wakeLock) return;
    if (awake && !wakeLock) {
      wakeLock = navigator.wakeLock.request('screen').catch(function () { return null; });
    } else if (!awake && wakeLock) {
      var held = wakeLock;
      wakeLock = null;
      held.then(function (sentinel) { if (sentinel) sentinel.release(); });
    }
  };
  var playing = function () { return !ended && document.visibilityState === 'visible'; };
  document.addEventListener('visibilitychange', function () { keepAwake(playing()); });

  // On a touch device tilt aims, unless the player switches it off (then a dragging finger does);
  // the choice is kept for the next visit.
  var tiltSwitch = document.getElementById('tilt-switch');
  var showTilt = function () {
    tiltSwitch.setAttribute('aria-pressed', String(Module['vantrelTiltOn']));
    tiltSwitch.textContent = Module['vantrelTiltOn'] ? 'Tilt on' : 'Tilt off';
  };
  Module['vantrelTiltOn'] = remembered('tilt') !== 'off';
  tiltSwitch.hidden = !touch;
  showTilt();
  tiltSwitch.addEventListener('click', function () {
    Module['vantrelTiltOn'] = !Module['vantrelTiltOn'];
    remember('tilt', Module['vantrelTiltOn'] ? 'on' : 'off');
    showTilt();
  });

  // Rolling the phone to aim would turn the screen on its own, and the aim would jump. So while
  // tilt aims, the page keeps the orientation it has (a lock, which browsers grant to installed
  // apps and fullscreen pages: the first touch asks for fullscreen) and turns only when the player
  // taps "Turn". Where the browser refuses (no lock, as on an iPhone), the page turns with the
  // phone as before; the phone's own rotation lock then keeps it still.
  var orientation = screen.orientation;
  var turnButton = document.getElementById('turn');
  var locked = false;
  var lockTo = function (type) {
    return orientation.lock(type).then(function () {
      locked = true;
      turnButton.hidden = false;
    }, function () { /* refused: the page turns with the phone */ });
  };
  var keepOrientation = function () {
    if (!orientation || typeof orientation.lock !== 'function') return;
    if (!Module['vantrelTiltOn']) {
      if (locked) orientation.unlock();
      locked = false;
      turnButton.hidden = true;
      return;
    }
    if (locked) return;
    var standalone = window.matchMedia && window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
    var root = document.documentElement;
    var fullscreen = standalone || document.fullscreenElement || !root.requestFullscreen
        ? Promise.resolve() : root.requestFullscreen({navigationUI: 'hide'}).catch(function () {});
    fullscreen.then(function () { return lockTo(orientation.type); });
  };
  if (touch) {
    window.addEventListener('touchend', keepOrientation, {passive: true});
    tiltSwitch.addEventListener('click', keepOrientation);
    turnButton.addEventListener('click', function () {
      lockTo(orientation.type.indexOf('portrait') === 0 ? 'landscape-primary' : 'portrait-primary');
    });
  }

  // The first visit says how to play, briefly.
  var hint = document.getElementById('hint');
  var showHint = function () {
    if (remembered('hinted')) return;
    remember('hinted', '1');
    hint.textContent = touch ? 'Tilt or drag to aim, tap to fire' : 'Arrow keys aim, Enter or a click fires';
    hint.hidden = false;
    setTimeout(function () { hint.hidden = true; }, 5000);
  };

  Module['onExit'] = function (code) {
    ended = true;
    keepAwake(false);
    document.getElementById('ended').hidden = false;
  };
  // A newer build's service worker takes over at this fresh start: one waiting in the background,
  // or one still installing (still filling its cache), once it has installed. One that fails to
  // install leaves the start to the build that runs.
  document.getElementById('restart').addEventListener('click', function () {
    var workers = navigator.serviceWorker;
    var reload = function () { location.reload(); };
    if (!workers) return reload();
    workers.getRegistration().then(function (registration) {
      var next = registration && (registration.waiting || registration.installing);
      if (!next) return reload();
      workers.addEventListener('controllerchange', reload);
      var takeOver = function () {
        if (next.state === 'installed') next.postMessage('take-over');
        if (next.state === 'redundant') reload();
      };
      next.addEventListener('statechange', takeOver);
      takeOver();
    }, reload);
  });
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(function () {});
  }

  // Loading: one bar for the module and the packed files, each counted in its own units (the
  // module's bytes as they arrive against the size the build wrote into the page; the package's
  // progress as its loader reports it) and weighed by its size.
  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var sizes = {wasm: Number(progress.dataset.wasmBytes) || 1, data: Number(progress.dataset.dataBytes) || 1};
  var done = {wasm: 0, data: 0};
  var showProgress = function () {
    progress.value = (done.wasm * sizes.wasm + done.data * sizes.data) / (sizes.wasm + sizes.data);
  };
  var loadFailed = function (error) {
    loading.hidden = false;
    loading.firstElementChild.textContent = 'Vantrel could not load: ' + error;
  };
  Module['setStatus'] = function (text) {
    var counts = /\((\d+)\/(\d+)\)/.exec(text);
    if (counts && Number(counts[2]) > 0) {
      done.data = Math.min(1, Number(counts[1]) / Number(counts[2]));
      showProgress();
    }
  };
  Module['onRuntimeInitialized'] = function () {
    loading.hidden = true;
    keepAwake(playing());
    showHint();
  };
  Module['onAbort'] = loadFailed;
  Module['instantiateWasm'] = function (imports, receive) {
    fetch('vantrel.wasm', {credentials: 'same-origin'}).then(function (response) {
      if (!response.ok) throw new Error('vantrel.wasm: HTTP ' + response.status);
      var reader = response.body.getReader();
      var arrived = 0;
      var counted = new ReadableStream({pull: function (controller) {
        return reader.read().then(function (part) {
          if (part.done) return controller.close();
          arrived += part.value.length;
          done.wasm = Math.min(1, arrived / sizes.wasm);
          showProgress();
          controller.enqueue(part.value);
        });
      }});
      return WebAssembly.instantiateStreaming(
        new Response(counted, {headers: {'Content-Type': 'application/wasm'}}), imports);
    }).then(function (result) { receive(result.instance, result.module); }, loadFailed);
    return {};
  };

  // Where the browser asks before it reports motion (on a touch device, where the program tilts),
  // a button offers to ask, one tap; it shows only while no reading has come. The first reading
  // hides it for good (hiding it at every reading would restyle the page at every one).
  if (typeof DeviceMotionEvent !== 'undefined' && navigator.maxTouchPoints > 0 &&
      typeof DeviceMotionEvent.requestPermission === 'function') {
    var button = document.getElementById('tilt');
    var moved = false;
    var hide = function () { moved = true; button.hidden = true; };
    window.addEventListener('devicemotion', hide, {passive: true, once: true});
    setTimeout(function () { button.hidden = moved; }, 1000);
    button.addEventListener('click', function () {
      DeviceMotionEvent.requestPermission().then(hide, hide);
    });
  }

  // The program's waits, on a timer, which counts whole milliseconds: a wait ends at the last
  // whole millisecond before its time (the backend watches the clock for the rest). A timer of
  // less than 4 ms set from a timer's callback (as each wait's would be) is held back to 4 ms, so
  // such a wait's timer is set from a turn of the event loop, a message port's, which is neither
  // held back nor throttled. A wait for input ends as soon as input arrives; one without a time
  // limit only then (a hidden page's).
  var kHeldBackMilliseconds = 4;
  var channel = new MessageChannel();
  var turns = [];
  channel.port1.onmessage = function () { (turns.shift())(); };
  var nextTurn = function (then) {
    turns.push(then);
    channel.port2.postMessage(0);
  };
  Module['vantrelWait'] = function (milliseconds, forInput, wakeUp) {
    var end = performance.now() + milliseconds;
    var finished = false;
    var timer = null;
    var finish = function () {
      if (finished) return;
      finished = true;
      clearTimeout(timer);
      Module['vantrelInterrupt'] = null;
      wakeUp();
    };
    // Input wakes the program at the next turn, never inside the event's own handler.
    if (forInput) Module['vantrelInterrupt'] = function () { nextTurn(finish); };
    var setTimer = function () { timer = setTimeout(finish, Math.max(0, Math.floor(end - performance.now()))); };
    if (!isFinite(milliseconds)) return;
    if (milliseconds >= kHeldBackMilliseconds + 1) setTimer();
    else nextTurn(setTimer);
  };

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
