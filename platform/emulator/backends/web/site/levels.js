// Runs before the program, after page.js: the level menu. The player picks a level that comes
// with the game (levels/levels.json lists them), opens a level file or drops one onto the page, or
// follows a link with ?level=NAME (levels/NAME.txt of this site). The level reader built into the
// program (vantrel-level check) reads it first: a level it refuses is shown in its words and the
// game plays on; one it takes is remembered (the browser's storage) and becomes the packed
// folder's Level-0.txt at every start from then on, its warnings shown once.
(function () {
  var kLevelFile = '/vantrel/Level-0.txt';
  var kChecked = '/levels-checked';
  var store = function (key, value) {
    try {
      if (value === null) localStorage.removeItem('vantrel.' + key);
      else localStorage.setItem('vantrel.' + key, value);
    } catch (e) { /* forgotten */ }
  };
  var stored = function (key) {
    try { return localStorage.getItem('vantrel.' + key); } catch (e) { return null; }
  };
  var toText = function (bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  };
  var fromText = function (text) {
    var binary = atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  };

  var report = document.getElementById('level-report');
  var menu = document.getElementById('levels');
  var show = function (title, text) {
    report.querySelector('h2').textContent = title;
    report.querySelector('pre').textContent = text;
    report.hidden = false;
  };
  document.getElementById('level-report-ok').addEventListener('click', function () {
    report.hidden = true;
  });

  // vantrel-level check on the bytes, under the name the player knows them by (the name is all
  // the report shows of where they came from).
  var check = function (name, bytes) {
    var base = String(name).replace(/^.*[\/\\]/, '') || 'level';
    try { FS.mkdir(kChecked); } catch (e) { /* there already */ }
    FS.chdir(kChecked);
    FS.writeFile(base, bytes);
    // Called directly: ccall would take the program's own wait between frames for this call's.
    var top = stackSave();
    var code = Module['_vantrelCheckLevel'](allocateUTF8OnStack(base));
    stackRestore(top);
    var words = UTF8ToString(Module['_vantrelCheckReport']());
    FS.unlink(base);
    FS.chdir('/');
    return {code: code, words: words, warned: / warning: /.test(words)};
  };

  // A level the reader takes is played from the next start on; "Start again" starts anew as it
  // does at the end.
  var choose = function (name, bytes) {
    menu.hidden = true;
    var result = check(name, bytes);
    if (result.code !== 0) {
      show(name + ': not a level the game can play (the game keeps its level)', result.words);
      return false;
    }
    store('level', JSON.stringify({name: name, bytes: toText(bytes)}));
    store('level-warnings', result.warned ? result.words : null);
    location.reload();
    return true;
  };
  var fetchLevel = function (name) {
    return fetch('levels/' + encodeURIComponent(name) + '.txt').then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function (buffer) { return new Uint8Array(buffer); });
  };

  // The menu: the levels that come with the game, then a file of the player's.
  var list = document.getElementById('level-list');
  var current = JSON.parse(stored('level') || 'null');
  document.getElementById('level-menu').addEventListener('click', function () {
    menu.hidden = false;
    if (list.childElementCount > 0) return;
    fetch('levels/levels.json').then(function (response) { return response.json(); }).then(function (levels) {
      levels.forEach(function (level) {
        var button = document.createElement('button');
        button.textContent = level.name;
        button.title = level.about;
        button.dataset.level = level.name;
        button.setAttribute('aria-pressed', String(current !== null && current.name === level.name));
        button.addEventListener('click', function () {
          fetchLevel(level.name).then(function (bytes) { choose(level.name, bytes); }, function (error) {
            menu.hidden = true;
            show(level.name + ': cannot be loaded', String(error));
          });
        });
        list.appendChild(button);
      });
    });
  });
  document.getElementById('level-cancel').addEventListener('click', function () { menu.hidden = true; });
  var opened = document.getElementById('level-file');
  var openFile = function (file) {
    if (file) file.arrayBuffer().then(function (buffer) { choose(file.name, new Uint8Array(buffer)); });
  };
  document.getElementById('level-open').addEventListener('click', function () { opened.click(); });
  opened.addEventListener('change', function () { openFile(opened.files[0]); opened.value = ''; });
  document.addEventListener('dragover', function (event) { event.preventDefault(); });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    openFile(event.dataTransfer.files[0]);
  });

  // ?level=NAME: fetched before the program starts, read once it can read.
  var linked = new URLSearchParams(location.search).get('level');
  var fromLink = null;
  if (linked !== null) {
    Module['preRun'] = [].concat(Module['preRun'] || [], function () {
      addRunDependency('vantrel-linked-level');
      var done = function () { removeRunDependency('vantrel-linked-level'); };
      if (!/^[A-Za-z0-9_-]{1,64}$/.test(linked)) {
        fromLink = {error: 'not a level name'};
        return done();
      }
      fetchLevel(linked).then(function (bytes) { fromLink = {bytes: bytes}; },
                              function (error) { fromLink = {error: String(error)}; }).then(done);
    });
  }

  var started = Module['onRuntimeInitialized'];
  Module['onRuntimeInitialized'] = function () {
    if (fromLink && fromLink.error) {
      show(linked + ': no such level here (the game plays its own)', fromLink.error);
    } else if (fromLink) {
      var result = check(linked, fromLink.bytes);
      if (result.code === 0) {
        current = {name: linked, bytes: toText(fromLink.bytes)};
        store('level', JSON.stringify(current));
        if (result.warned) show(linked + ': warnings (the level plays)', result.words);
      } else {
        show(linked + ': not a level the game can play (the game plays its own)', result.words);
      }
    }
    var warnings = stored('level-warnings');
    if (warnings !== null) {
      store('level-warnings', null);
      show(current.name + ': warnings (the level plays)', warnings);
    }
    if (current !== null) FS.writeFile(kLevelFile, fromText(current.bytes));
    if (started) started();
  };
  Module['vantrelLevel'] = function () { return current && current.name; };
})();
