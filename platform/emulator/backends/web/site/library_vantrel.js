// The page's side of the browser backend (declared in ../Page.h).
mergeInto(LibraryManager.library, {
  vantrel_page_open: function () {
    return typeof document !== 'undefined' ? 1 : 0;
  },

  vantrel_page_present: function (pixels, width, height, parts, count) {
    var canvas = Module['canvas'];
    var whole = false;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      Module['vantrelImage'] = null;
      Module['vantrelFit']();
    }
    var image = Module['vantrelImage'];
    if (!image) {
      image = Module['vantrelImage'] = canvas.getContext('2d').createImageData(width, height);
      whole = true;
    }
    // The screen's words are 0x00RRGGBB; the canvas wants R, G, B, A bytes, which one word each
    // writes (typed arrays are little-endian here, as the heap's words are), twice as fast as
    // four byte stores: a phone's whole screen is millions of pixels.
    var words = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height);
    var shown = new Uint32Array(image.data.buffer);
    var context = canvas.getContext('2d');
    var rects = whole ? [0, 0, width, height] : HEAP32.subarray(parts >> 2, (parts >> 2) + count * 4);
    for (var r = 0; r < rects.length; r += 4) {
      var left = Math.max(0, rects[r]), top = Math.max(0, rects[r + 1]);
      var right = Math.min(width, rects[r + 2]), bottom = Math.min(height, rects[r + 3]);
      if (left >= right || top >= bottom) continue;
      for (var y = top; y < bottom; ++y) {
        for (var i = y * width + left, end = y * width + right; i < end; ++i) {
          var word = words[i];
          shown[i] = 0xff000000 | (word & 0xff) << 16 | (word & 0xff00) | (word >>> 16) & 0xff;
        }
      }
      context.putImageData(image, 0, 0, left, top, right - left, bottom - top);
    }
    Module['vantrelFrames'] = (Module['vantrelFrames'] || 0) + 1;
  },

  vantrel_page_set_title: function (utf8) {
    document.title = UTF8ToString(utf8);
  },

  vantrel_page_orientation: function () {
    var angle = screen.orientation ? screen.orientation.angle : window.orientation || 0;
    return ((Math.round(angle / 90) % 4) + 4) % 4 * 90;
  },

  vantrel_page_has_touch: function () {
    return navigator.maxTouchPoints > 0 ? 1 : 0;
  },

  vantrel_page_listen_to_motion: function (reading) {
    window.addEventListener('devicemotion', function (event) {
      var g = event.accelerationIncludingGravity;
      if (!Module['vantrelTiltOn'] || !g || typeof g.x !== 'number' || typeof g.y !== 'number' || typeof g.z !== 'number' ||
          !isFinite(g.x) || !isFinite(g.y) || !isFinite(g.z)) {
        return;
      }
      {{{ makeDynCall('vddd', 'reading') }}}(g.x, g.y, g.z);
    });
  },

  vantrel_page_screen_point: function (cssX, cssY, x, y) {
    var canvas = Module['canvas'];
    var box = canvas.getBoundingClientRect(); // fractional, where clientWidth is rounded
    if (!(box.width > 0) || !(box.height > 0)) return 0;
    var px = Math.floor(cssX * canvas.width / box.width);
    var py = Math.floor(cssY * canvas.height / box.height);
    if (!isFinite(px) || !isFinite(py)) return 0;
    var limit = 1 << 20; // far outside, still an int
    HEAP32[x >> 2] = Math.max(-limit, Math.min(limit, px));
    HEAP32[y >> 2] = Math.max(-limit, Math.min(limit, py));
    return px >= 0 && px < canvas.width && py >= 0 && py < canvas.height ? 1 : 0;
  },

  // Woken as the runtime's own sleeps are (callUserCallback), so that a program that returns from
  // main after a wait ends the run.
  vantrel_page_wait__deps: ['$Asyncify', '$callUserCallback'],
  vantrel_page_wait: function (microseconds, forInput) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['vantrelWait'](microseconds / 1000, forInput, function () { callUserCallback(wakeUp); });
    });
  },

  vantrel_page_input_arrived: function () {
    if (Module['vantrelInterrupt']) Module['vantrelInterrupt']();
  },

  vantrel_page_tilt_on: function () {
    return Module['vantrelTiltOn'] ? 1 : 0;
  },

  vantrel_page_stepped: function () {
    return Module['vantrelStepped'] ? 1 : 0;
  },

  vantrel_page_allowed_until: function () {
    return Module['vantrelAllowedUntil'];
  },

  vantrel_page_reached: function (allowed) {
    Module['vantrelReached'](allowed);
  },
});
