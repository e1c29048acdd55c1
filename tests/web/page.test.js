// The page in headless Chromium, played with real page events (keys, a click, a touch tap, motion,
// the soft keys and the About box, a turn, a hidden tab, the end) on emulated phones, compared at
// every step with the native headless emulator's screenshot of the same moment on the same
// handheld (the phone's screen in device pixels, at its pixel ratio's DPI). The page runs on its
// stepped clock (which the harness asks for before the page's scripts run), which moves the
// program frame by frame as a headless run does.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const {launchChromium} = require('./chromium');
const {readPng, difference} = require('./png');
const {serveFolder} = require('../../scripts/static-server');

const root = path.resolve(__dirname, '../..');
// Both come from the build (CTest sets them).
const site = process.env.VANTREL_WEB_SITE;
const nativeProgram = process.env.VANTREL_NATIVE_PROGRAM;
if (!site || !nativeProgram) throw new Error('set VANTREL_WEB_SITE and VANTREL_NATIVE_PROGRAM');

// The motion the page reports, as the backend turns it into the handheld's vector (in single
// precision, like the backend): gravity's units, in the frame of the screen as the player sees it
// (portrait, or landscape at 90 degrees), where only the roll steers, handed back in the device's.
function tiltFromMotion([x, y, z], landscape = false) {
  const f = Math.fround, g = f(9.80665);
  const [sx, sy] = landscape ? [-y, x] : [x, y];
  const tx = f(f(sx) / g), ty = f(f(sy) / g), tz = f(f(z) / g);
  const up = f(Math.sqrt(f(f(ty * ty) + f(tz * tz))));
  return (landscape ? [up, -tx, tz] : [tx, up, tz]).map(v => v.toPrecision(9)).join(' ');
}

const motion = [-3.1, 8.7, 2.4];

// The phones the tests emulate, in portrait; turned() is the same phone in landscape.
const phones = [
  {viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625},
  {viewport: {width: 375, height: 667}, deviceScaleFactor: 2},
];
const turned = device => ({...device, viewport: {width: device.viewport.height, height: device.viewport.width}});
const named = device => `${device.viewport.width}x${device.viewport.height} at ${device.deviceScaleFactor}`;

// The handheld a phone's page makes: its screen is the page in device pixels (rounded down, the
// longer side at most 2560), given at rotation 0, and its DPI is 96 times the screen pixels per
// CSS pixel. Its chrome's sizes are their 96-DPI sizes scaled, rounded to the nearest pixel.
function handheldOf({viewport, deviceScaleFactor}) {
  const perCss = Math.min(deviceScaleFactor, 2560 / Math.max(viewport.width, viewport.height));
  const across = Math.floor(viewport.width * perCss), down = Math.floor(viewport.height * perCss);
  const landscape = viewport.width > viewport.height;
  const dpi = Math.round(96 * perCss);
  const scaled = pixels => Math.floor((pixels * dpi + 48) / 96);
  const width = landscape ? down : across, height = landscape ? across : down;
  return {
    landscape, dpi, bar: scaled(26), popupItem: scaled(24), doneButton: scaled(32),
    // As shown at the start.
    shownWidth: across, shownHeight: down,
    options: ['--screen', `${width}x${height}`, '--dpi', String(dpi), ...(landscape ? ['--rotation', '90'] : [])],
  };
}

// A page point in whole CSS pixels near the canvas's screen pixel (x, y), and the screen pixel the
// page makes of it: the offset into the canvas as the browser's events give it (whole CSS pixels)
// times screen pixels per CSS pixel, rounded down.
async function spotNear(page, x, y) {
  const {box, width, height} = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return {box: {x: r.left, y: r.top, width: r.width, height: r.height}, width: Module.canvas.width, height: Module.canvas.height};
  });
  const cssX = Math.round(box.x + (x + 0.5) * box.width / width);
  const cssY = Math.round(box.y + (y + 0.5) * box.height / height);
  return {at: [cssX, cssY],
          screen: [Math.floor(Math.trunc(cssX - box.x) * width / box.width),
                   Math.floor(Math.trunc(cssY - box.y) * height / box.height)]};
}

async function setHidden(page, hidden) {
  await page.evaluate(h => {
    Object.defineProperty(document, 'hidden', {value: h, configurable: true});
    Object.defineProperty(document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Taps the page near a screen pixel (a mouse click, or a touch) and gives the native script's tap
// of the same pixel, in client coordinates (below the taskbar).
const tapNear = (how, handheld, x, y) => async page => {
  const spot = await spotNear(page, Math.round(x), Math.round(y));
  await (how === 'touch' ? page.touchscreen.tap(...spot.at) : page.mouse.click(...spot.at));
  return `tap ${spot.screen[0]} ${spot.screen[1] - handheld.bar}`;
};

// At each frame: the page and the native script get the same input at the start of that frame
// interval. A step's act may return the native event it stands for (a tap where the page's
// pixels put it).
const upright = [0, 9.80665, 0];
const motionEvent = page => ([x, y, z]) => page.evaluate(([x, y, z]) => { window.dispatchEvent(new DeviceMotionEvent(
  'devicemotion', {accelerationIncludingGravity: {x, y, z}, interval: 16})); }, [x, y, z]);
function playSteps(device, handheld) {
  const width = handheld.shownWidth, height = handheld.shownHeight, bar = handheld.bar;
  const field = fraction => bar + (height - 2 * bar) * fraction;
  return [
    // Held upright, the sensor reads from the start, as the native accelerometer does.
    {frame: 1, native: `tilt ${tiltFromMotion(upright, handheld.landscape)}`, act: page => motionEvent(page)(upright)},
    {frame: 5, native: 'key RIGHT', act: page => page.keyboard.press('ArrowRight')},
    {frame: 10, native: 'key RETURN', act: page => page.keyboard.press('Enter')},
    {frame: 30, native: `tilt ${tiltFromMotion(motion, handheld.landscape)}`, act: page => motionEvent(page)(motion)},
    {frame: 40, act: tapNear('mouse', handheld, width / 2, field(0.45))},
    {frame: 60, act: tapNear('touch', handheld, width / 4, field(0.65))},
    {frame: 80, native: 'softkey right', act: tapNear('touch', handheld, width * 3 / 4, height - bar / 2)},
    {frame: 85, native: 'menu about',
     act: tapNear('touch', handheld, width * 3 / 4, height - bar - handheld.popupItem / 2)},
    {frame: 100, native: 'dialog ok', act: tapNear('mouse', handheld, width - handheld.doneButton / 2, bar / 2)},
    // A turn of the phone is the device's rotation.
    {frame: 110, native: handheld.landscape ? 'rotate 0' : 'rotate 90',
     act: page => page.setViewportSize(turned(device).viewport)},
    {frame: 130, native: 'deactivate', act: page => setHidden(page, true)},
    {frame: 150, native: 'activate', act: page => setHidden(page, false)},
    {frame: 160, native: 'key RETURN', act: page => page.keyboard.press('Enter')},
    {frame: 180, native: 'ctrl Q', act: page => page.keyboard.press('Control+KeyQ')},
  ];
}

// The native run of the script, with a screenshot after the frame before each of the frames.
function nativeScreenshots(folder, frames, script, options = []) {
  fs.writeFileSync(path.join(folder, 'script.txt'), script.map(line => line + '\n').join(''));
  const shots = frames.flatMap(frame => ['--screenshot', `${frame - 1}:${path.join(folder, `${frame - 1}.png`)}`]);
  execFileSync(nativeProgram, ['--headless', '--frames', '400', '--script', path.join(folder, 'script.txt'),
                               ...options, ...shots], {stdio: 'inherit'});
  return frame => readPng(fs.readFileSync(path.join(folder, `${frame}.png`)));
}

// A browser context emulating a touch phone, with the site (or another folder) served on a free
// port (context.url).
async function phone(t, device, folder = site) {
  const server = await serveFolder(folder);
  t.after(() => server.close());
  const browser = await launchChromium();
  t.after(() => browser.close());
  const context = await browser.newContext({isMobile: true, hasTouch: true, ...device});
  context.url = server.url;
  return context;
}

// The canvas's pixels as RGB (sent as base64: a phone's screen holds millions of them).
async function canvasPicture(page) {
  const {width, height, base64} = await page.evaluate(() => {
    const canvas = Module.canvas;
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Uint8Array(canvas.width * canvas.height * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
      rgb[j] = rgba[i]; rgb[j + 1] = rgba[i + 1]; rgb[j + 2] = rgba[i + 2];
    }
    let text = '';
    for (let at = 0; at < rgb.length; at += 0x8000) text += String.fromCharCode.apply(null, rgb.subarray(at, at + 0x8000));
    return {width: canvas.width, height: canvas.height, base64: btoa(text)};
  });
  return {width, height, rgb: Buffer.from(base64, 'base64')};
}

// Opens the page on the stepped clock and plays the steps, keeping what the canvas shows at each
// one before its input goes to the page; then the native emulator plays the same input on the
// same handheld, and each picture must equal its screenshot of the same moment.
async function playAlong(t, context, steps, handheld) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vantrel-page-'));
  t.after(() => fs.rmSync(folder, {recursive: true, force: true}));
  await context.addInitScript(() => { window.Module = {vantrelStepped: true}; });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', error => problems.push(error.message));
  await page.goto(`${context.url}/index.html`);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun);
  const shown = [], script = [];
  for (const step of steps) {
    await page.evaluate(frame => Module.vantrelStep(frame), step.frame);
    shown.push(await canvasPicture(page));
    const acted = step.act ? await step.act(page) : undefined;
    const native = typeof acted === 'string' ? acted : step.native;
    if (native) script.push(`${step.frame} ${native}`);
  }
  const expected = nativeScreenshots(folder, steps.map(step => step.frame), script, handheld.options);
  steps.forEach((step, i) => {
    const diff = difference(shown[i], expected(step.frame - 1));
    assert.deepStrictEqual(diff, {count: 0, box: null},
                           `canvas at frame ${step.frame} differs from the native screenshot: ${JSON.stringify(diff)}`);
  });
  return {page, problems};
}

// Both phones, starting in portrait and in landscape, turned midway: the page's handheld is the
// phone's screen at its pixel ratio, and it plays as the native emulator does on that handheld.
for (const device of [...phones, ...phones.map(turned)]) {
  test(`the page plays as the native headless emulator does, step for step: ${named(device)}`, async t => {
    const handheld = handheldOf(device);
    const context = await phone(t, device);
    const {page, problems} = await playAlong(t, context, playSteps(device, handheld), handheld);
    // Turned midway, the screen's sides are swapped.
    assert.deepStrictEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]),
                           [handheld.shownHeight, handheld.shownWidth]);
    // The program has ended: the end screen offers a new start, which loads the page afresh.
    await page.locator('#ended').waitFor({state: 'visible'});
    await page.locator('#restart').click();
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun);
    assert.ok(await page.locator('#ended').isHidden());
    assert.deepStrictEqual(problems, []);
  });
}

// A finger through the browser's own input (CDP): down at the first point, through the others,
// up at the last. Points are screen pixels; gives the screen pixels the page makes of them.
async function finger(page, points) {
  const spots = [];
  for (const [x, y] of points) spots.push(await spotNear(page, x, y));
  const cdp = await page.context().newCDPSession(page);
  const send = (type, at) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: at ? [{x: at[0], y: at[1]}] : []});
  await send('touchStart', spots[0].at);
  for (const spot of spots.slice(1)) await send('touchMove', spot.at);
  await send('touchEnd');
  await cdp.detach();
  return spots.map(spot => spot.screen);
}

// The vector the backend makes of a finger at screen pixel (x, y) on a width x height screen at
// rotation 0: from the aim's pivot (in the work area between the bars) towards the finger, in
// single precision.
function tiltTowards([x, y], width, height, bar) {
  const f = Math.fround;
  const top = bar, areaWidth = f(width), areaHeight = f(height - 2 * bar);
  const side = areaWidth < areaHeight ? areaWidth : areaHeight;
  const pivotX = f(f(0) + f(areaWidth / 2));
  const pivotY = f(f(f(top) + f(f(areaHeight + side) / 2)) - f(side / 16));
  const right = f(x - pivotX);
  let up = f(pivotY - y);
  if (up < f(1e-3)) up = f(1e-3);
  const length = f(Math.sqrt(f(f(right * right) + f(up * up))));
  return [f(-right / length), f(up / length), 0].map(v => v.toPrecision(9)).join(' ');
}

test('a finger aims by dragging and fires by tapping; without a reading the keys steer', async t => {
  for (const device of phones) {
    const handheld = handheldOf(device);
    const {shownWidth: width, shownHeight: height, bar} = handheld;
    const at = (fx, fy) => [Math.round(width * fx), Math.round(bar + (height - 2 * bar) * fy)];
    const tapAt = point => async page => {
      const [down] = await finger(page, [point]);
      return `tap ${down[0]} ${down[1] - bar}`;
    };
    // Keys steer while nothing reads the sensor; a tap without a drag fires.
    const context = await phone(t, device);
    const {problems} = await playAlong(t, context, [
      {frame: 1},
      {frame: 5, native: 'key LEFT', act: page => page.keyboard.press('ArrowLeft')},
      {frame: 6, native: 'key LEFT', act: page => page.keyboard.press('ArrowLeft')},
      {frame: 10, act: tapAt(at(0.6, 0.6))},
      {frame: 40},
    ], handheld);
    assert.deepStrictEqual(problems, [], named(device));

    // A drag aims at the finger and fires nothing; a finger that moves less than 8 CSS pixels
    // taps where it came down; the aim stays where the finger left it.
    const context2 = await phone(t, device);
    const dragged = await playAlong(t, context2, [
      {frame: 1},
      {frame: 5, act: async page => {
        const touched = await finger(page, [at(0.5, 0.7), at(0.4, 0.6), at(0.3, 0.5), at(0.15, 0.4)]);
        return `tilt ${tiltTowards(touched[touched.length - 1], width, height, bar)}`;
      }},
      {frame: 20, act: async page => {
        const [x, y] = at(0.8, 0.3);
        const [down] = await finger(page, [[x, y], [x + Math.round(bar / 13), y + Math.round(bar / 26)]]);
        return `tap ${down[0]} ${down[1] - bar}`;
      }},
      {frame: 50},
    ], handheld);
    assert.deepStrictEqual(dragged.problems, [], named(device));
  }

  // With tilt switched off (remembered from an earlier visit) motion is not read: keys steer.
  const device = phones[1];
  const context3 = await phone(t, device);
  await context3.addInitScript(() => localStorage.setItem('vantrel.tilt', 'off'));
  const untilted = await playAlong(t, context3, [
    {frame: 1},
    {frame: 5, native: 'key LEFT', act: async page => {
      await motionEvent(page)(motion);
      await page.keyboard.press('ArrowLeft');
    }},
    {frame: 6, act: page => motionEvent(page)(motion)},
    {frame: 15},
  ], handheldOf(device));
  assert.deepStrictEqual(untilted.problems, []);
});

// The canvas's size in screen pixels, and as the page shows it in device pixels (after the next
// frame, by which the page has heard of a new size).
async function canvasOnPage(page) {
  return page.evaluate(async () => {
    await new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)));
    const box = Module.canvas.getBoundingClientRect();
    return {width: Module.canvas.width, height: Module.canvas.height,
            shownWidth: Math.round(box.width * devicePixelRatio), shownHeight: Math.round(box.height * devicePixelRatio)};
  });
}

test('a page whose size changes without a turn keeps its handheld and fits the canvas to the page', async t => {
  const device = phones[0];
  const context = await phone(t, device);
  const page = await context.newPage();
  await page.goto(`${context.url}/`);
  await started(page);
  const oneToOne = {width: 1081, height: 2401, shownWidth: 1081, shownHeight: 2401};
  assert.deepStrictEqual(await canvasOnPage(page), oneToOne);
  // A browser bar takes 115 CSS pixels: the screen stays, shown smaller; gone, it is 1:1 again.
  await page.setViewportSize({width: 412, height: 800});
  assert.deepStrictEqual(await canvasOnPage(page), {width: 1081, height: 2401, shownWidth: 945, shownHeight: 2100});
  await page.setViewportSize(device.viewport);
  assert.deepStrictEqual(await canvasOnPage(page), oneToOne);

  // A desktop page keeps the classic handheld, as large as the window takes it in whole CSS pixels.
  const browser = await launchChromium();
  t.after(() => browser.close());
  const desktop = await (await browser.newContext({viewport: {width: 1280, height: 720}, deviceScaleFactor: 2})).newPage();
  await desktop.goto(`${context.url}/`);
  await started(desktop);
  assert.deepStrictEqual(await canvasOnPage(desktop), {width: 240, height: 320, shownWidth: 1080, shownHeight: 1440});
});

test('a visitor\'s link cannot switch on the test clock', async t => {
  const context = await phone(t, {viewport: {width: 360, height: 640}, deviceScaleFactor: 1});
  const page = await context.newPage();
  await page.goto(`${context.url}/index.html?stepped=0&vantrelStepped=1`);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun);
  assert.strictEqual(await page.evaluate(() => Module.vantrelStepped), false);
  // The game runs: keys turn the aim, and the canvas shows it.
  const frames = await page.evaluate(() => Module.vantrelFrames || 0);
  for (let i = 0; i < 5; ++i) await page.keyboard.press('ArrowRight');
  await page.waitForFunction(seen => Module.vantrelFrames > seen, frames);
});

async function started(page) {
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun &&
                                   Module.vantrelFrames > 0);
}

// The side of a PNG from its header, or 0 when it is none.
function pngSide(bytes) {
  return bytes.subarray(1, 4).toString('latin1') === 'PNG' ? bytes.readUInt32BE(16) : 0;
}

test('the page is an app: its manifest, icons and service worker; offline it starts again', async t => {
  const context = await phone(t, {viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625});
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', error => problems.push(error.message));
  await page.goto(`${context.url}/`);
  await started(page);

  const manifest = await page.evaluate(async () =>
    (await fetch(document.querySelector('link[rel=manifest]').href)).json());
  assert.strictEqual(manifest.name, 'Vantrel');
  assert.ok(['standalone', 'fullscreen'].includes(manifest.display));
  assert.ok(manifest.theme_color && manifest.background_color && manifest.orientation && manifest.start_url);
  const icons = manifest.icons.map(icon => [icon.sizes, icon.purpose]);
  assert.deepStrictEqual(icons, [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]);
  for (const icon of [...manifest.icons, {src: 'favicon.png', sizes: '32x32'}]) {
    const bytes = Buffer.from(await page.evaluate(async src =>
      Array.from(new Uint8Array(await (await fetch(src)).arrayBuffer())), icon.src));
    assert.strictEqual(`${pngSide(bytes)}x${pngSide(bytes)}`, icon.sizes, icon.src);
  }

  // The worker has cached the build and controls the page: reload and "Start again" need no network.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await context.setOffline(true);
  await page.reload();
  await started(page);
  await page.keyboard.press('Control+KeyQ');
  await page.locator('#ended').waitFor({state: 'visible'});
  await page.locator('#restart').click();
  await started(page);
  assert.deepStrictEqual(problems, []);
});

test('a new build\'s worker replaces the old cache whole, at a fresh start', async t => {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'vantrel-site-'));
  t.after(() => fs.rmSync(copy, {recursive: true, force: true}));
  fs.cpSync(site, copy, {recursive: true});
  const context = await phone(t, {viewport: {width: 375, height: 667}, deviceScaleFactor: 2}, copy);
  const page = await context.newPage();
  await page.goto(`${context.url}/`);
  await started(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  const before = await page.evaluate(() => caches.keys());

  // The next build: one file changes, and the build's last step makes the worker anew.
  fs.appendFileSync(path.join(copy, 'vantrel.js'), '\nModule.vantrelBuild = "next";\n');
  execFileSync('node', [path.join(root, 'tools/web/finish-site.js'), copy,
                        path.join(root, 'platform/emulator/backends/web/site'), path.join(root, 'resources/web'),
                        'zopfli']);
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
  });
  await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null);
  // The running game keeps its build until it ends.
  assert.strictEqual(await page.evaluate(() => Module.vantrelBuild), undefined);
  await page.keyboard.press('Control+KeyQ');
  await page.locator('#ended').waitFor({state: 'visible'});
  await page.locator('#restart').click();
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.vantrelBuild === 'next');
  await started(page);
  const after = await page.evaluate(() => caches.keys());
  assert.strictEqual(before.length, 1);
  assert.strictEqual(after.length, 1);
  assert.notStrictEqual(after[0], before[0]);
});

test('a phone player\'s basics: the screen kept awake in play, the tilt switch kept, a first hint', async t => {
  const context = await phone(t, {viewport: {width: 375, height: 667}, deviceScaleFactor: 2});
  // The browser's wake lock, recorded.
  await context.addInitScript(() => {
    window.wakeLog = [];
    Object.defineProperty(navigator, 'wakeLock', {configurable: true, value: {
      request: type => {
        wakeLog.push(`request ${type}`);
        return Promise.resolve({release: () => { wakeLog.push('release'); return Promise.resolve(); }});
      },
    }});
  });
  const page = await context.newPage();
  await page.goto(`${context.url}/`);
  await started(page);
  assert.ok(await page.locator('#hint').isVisible());
  assert.match(await page.locator('#hint').textContent(), /drag to aim, tap to fire/);
  await page.waitForFunction(() => wakeLog.length === 1);
  await setHidden(page, true);
  await page.waitForFunction(() => wakeLog.length === 2);
  // Hidden, nothing is drawn, whatever arrives, and between arrivals the program does not even
  // wake.
  const frames = await page.evaluate(() => Module.vantrelFrames);
  for (let i = 0; i < 5; ++i) await page.keyboard.press('ArrowRight');
  await new Promise(done => setTimeout(done, 500));
  assert.strictEqual(await page.evaluate(() => Module.vantrelFrames), frames);
  await page.evaluate(() => {
    const wait = Module.vantrelWait;
    window.hiddenWaits = 0;
    Module.vantrelWait = (...args) => { ++hiddenWaits; wait(...args); };
  });
  await new Promise(done => setTimeout(done, 500));
  assert.strictEqual(await page.evaluate(() => hiddenWaits), 0);
  await setHidden(page, false);
  await page.waitForFunction(() => wakeLog.length === 3);
  // Shown again, it plays at once.
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction(frames => Module.vantrelFrames > frames, frames);
  assert.deepStrictEqual(await page.evaluate(() => wakeLog), ['request screen', 'release', 'request screen']);

  const tilt = page.locator('#tilt-switch');
  assert.strictEqual(await tilt.getAttribute('aria-pressed'), 'true');
  await tilt.tap();
  assert.strictEqual(await tilt.getAttribute('aria-pressed'), 'false');
  assert.strictEqual(await page.evaluate(() => Module.vantrelTiltOn), false);

  // The next visit: tilt stays off, and the hint has been seen.
  await page.reload();
  await started(page);
  assert.strictEqual(await tilt.getAttribute('aria-pressed'), 'false');
  assert.strictEqual(await page.evaluate(() => Module.vantrelTiltOn), false);
  assert.ok(await page.locator('#hint').isHidden());

  // At the end the lock goes.
  await page.keyboard.press('Control+KeyQ');
  await page.locator('#ended').waitFor({state: 'visible'});
  assert.strictEqual(await page.evaluate(() => wakeLog[wakeLog.length - 1]), 'release');
});

test('while tilt aims the page keeps its orientation, and turns when the player asks', async t => {
  const context = await phone(t, {viewport: {width: 375, height: 667}, deviceScaleFactor: 2});
  // The browser's orientation lock, recorded (a headless browser grants none).
  await context.addInitScript(() => {
    window.lockLog = [];
    const orientation = screen.orientation;
    orientation.lock = type => { lockLog.push(`lock ${type}`); return Promise.resolve(); };
    orientation.unlock = () => { lockLog.push('unlock'); };
  });
  const page = await context.newPage();
  await page.goto(`${context.url}/`);
  await started(page);
  assert.ok(await page.locator('#turn').isHidden());
  await page.touchscreen.tap(...(await spotNear(page, 120, 400)).at);
  await page.locator('#turn').waitFor({state: 'visible'});
  await page.locator('#turn').tap();
  await page.waitForFunction(() => lockLog.length === 2);
  await page.locator('#tilt-switch').tap();
  assert.deepStrictEqual(await page.evaluate(() => lockLog),
                         ['lock portrait-primary', 'lock landscape-primary', 'unlock']);
  assert.ok(await page.locator('#turn').isHidden());
});

// The native tool's words on a file of that name (the page shows standard output, then errors).
function nativeCheck(folder, name, bytes) {
  const tool = path.join(path.dirname(nativeProgram), 'vantrel-level');
  fs.writeFileSync(path.join(folder, name), bytes);
  const run = require('node:child_process').spawnSync(tool, ['check', name], {cwd: folder});
  return run.stdout.toString() + run.stderr.toString();
}

// The game's first frame on a level, natively and on the page's stepped clock.
async function firstFrameIs(page, folder, level, handheld) {
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun);
  await page.evaluate(() => Module.vantrelStep(1));
  const expected = nativeScreenshots(folder, [1], [], [...handheld.options, '--level', level]);
  assert.deepStrictEqual(difference(await canvasPicture(page), expected(0)), {count: 0, box: null},
                         `the page's first frame is not the game's on ${level}`);
}

test('the level menu: the shipped set, a file opened or dropped, a link; checked, remembered', async t => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vantrel-levels-'));
  t.after(() => fs.rmSync(folder, {recursive: true, force: true}));
  const shipped = JSON.parse(fs.readFileSync(path.join(site, 'levels/levels.json'))).map(level => level.name);
  assert.ok(shipped.length >= 10 && shipped.includes('bank-shot'));
  // A phone of pixel ratio 1: the handheld is the page, at 96 DPI.
  const device = {viewport: {width: 360, height: 640}, deviceScaleFactor: 1};
  const handheld = handheldOf(device);
  const context = await phone(t, device);
  await context.addInitScript(() => { window.Module = {vantrelStepped: true}; });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', error => problems.push(error.message));
  await page.goto(`${context.url}/index.html`);
  await firstFrameIs(page, folder, path.join(root, 'resources/Level-0.txt'), handheld);

  // A level of the set: the page starts again on it, and a later visit, or "Start again", too.
  await page.locator('#level-menu').click();
  await page.locator('#level-list button').first().waitFor();
  assert.deepStrictEqual(await page.locator('#level-list button').allTextContents(), shipped);
  assert.ok(await page.locator('#level-open').isVisible());
  await Promise.all([page.waitForNavigation(), page.locator('#level-list button[data-level="bank-shot"]').click()]);
  await firstFrameIs(page, folder, 'bank-shot', handheld);
  await page.reload();
  await firstFrameIs(page, folder, 'bank-shot', handheld);
  assert.ok(await page.locator('#level-report').isHidden());

  // Files the reader refuses: the tool's words, and the game plays on with its level.
  const refused = [
    ['notes.txt', Buffer.from('R 256 32 4\n')],
    ['empty.txt', Buffer.alloc(0)],
  ];
  for (const [name, bytes] of refused) {
    await page.locator('#level-menu').click();
    await page.locator('#level-file').setInputFiles({name, mimeType: 'text/plain', buffer: bytes});
    await page.locator('#level-report').waitFor({state: 'visible'});
    assert.strictEqual(await page.locator('#level-report pre').textContent(), nativeCheck(folder, name, bytes));
    assert.strictEqual(await page.evaluate(() => Module.vantrelLevel()), 'bank-shot');
    await page.locator('#level-report-ok').click();
  }

  // A dropped level with warnings plays, and says them once, in the tool's words.
  const overlapping = Buffer.from('A 32 32 1\r\nB 40 32 2\r\n', 'utf16le');
  await Promise.all([page.waitForNavigation(), page.evaluate(bytes => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], 'mine.txt'));
    document.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
  }, [...overlapping])]);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun);
  assert.strictEqual(await page.evaluate(() => Module.vantrelLevel()), 'mine.txt');
  assert.ok(await page.locator('#level-report').isVisible());
  const words = nativeCheck(folder, 'mine.txt', overlapping);
  assert.match(words, / warning: overlaps/);
  assert.strictEqual(await page.locator('#level-report pre').textContent(), words);
  await page.reload();
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun);
  assert.ok(await page.locator('#level-report').isHidden());

  // A link names a level served beside the page; a name the site lacks changes nothing.
  await page.goto(`${context.url}/index.html?level=needle`);
  await firstFrameIs(page, folder, 'needle', handheld);
  await page.goto(`${context.url}/index.html?level=no-such-level`);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun);
  assert.ok(await page.locator('#level-report').isVisible());
  assert.strictEqual(await page.evaluate(() => Module.vantrelLevel()), 'needle');
  assert.deepStrictEqual(problems, []);
});
