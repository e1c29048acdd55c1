// The page in headless Chromium, played with real page events (keys, a click, a touch tap, motion,
// the soft keys and the About box, a turn to landscape, a hidden tab, the end), compared at every
// step with the native headless emulator's screenshot of the same moment. The page runs on its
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

// The motion the page reports, as the backend turns it into the handheld's vector in portrait (in
// single precision, like the backend): gravity's units, and only the roll steering.
function tiltFromMotion(x, y, z) {
  const f = Math.fround, g = f(9.80665);
  const tx = f(f(x) / g), ty = f(f(y) / g), tz = f(f(z) / g);
  const up = f(Math.sqrt(f(f(ty * ty) + f(tz * tz))));
  return [tx, up, tz].map(v => v.toPrecision(9)).join(' ');
}

const screenWidth = 240;
const motion = [-3.1, 8.7, 2.4];

// Screen pixels (x, y) of the canvas as page coordinates.
async function pagePoint(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  return [box.x + (x + 0.5) * box.width / size[0], box.y + (y + 0.5) * box.height / size[1]];
}

async function setHidden(page, hidden) {
  await page.evaluate(h => {
    Object.defineProperty(document, 'hidden', {value: h, configurable: true});
    Object.defineProperty(document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// At each frame: the page and the native script get the same input at the start of that frame
// interval (native taps are in client coordinates, 26 pixels below the screen's top).
const upright = [0, 9.80665, 0];
const motionEvent = page => ([x, y, z]) => page.evaluate(([x, y, z]) => window.dispatchEvent(new DeviceMotionEvent(
  'devicemotion', {accelerationIncludingGravity: {x, y, z}, interval: 16})), [x, y, z]);
const steps = [
  // Held upright, the sensor reads from the start, as the native accelerometer does.
  {frame: 1, native: `tilt ${tiltFromMotion(...upright)}`, act: page => motionEvent(page)(upright)},
  {frame: 5, native: 'key RIGHT', act: page => page.keyboard.press('ArrowRight')},
  {frame: 10, native: 'key RETURN', act: page => page.keyboard.press('Enter')},
  {frame: 30, native: `tilt ${tiltFromMotion(...motion)}`, act: page => motionEvent(page)(motion)},
  {frame: 40, native: 'tap 120 124', act: async page => page.mouse.click(...await pagePoint(page, 120, 150))},
  {frame: 60, native: 'tap 60 174', act: async page => page.touchscreen.tap(...await pagePoint(page, 60, 200))},
  {frame: 80, native: 'softkey right', act: async page => page.touchscreen.tap(...await pagePoint(page, 180, 307))},
  {frame: 85, native: 'menu about', act: async page => page.touchscreen.tap(...await pagePoint(page, 180, 282))},
  {frame: 100, native: 'dialog ok', act: async page => page.mouse.click(...await pagePoint(page, screenWidth - 8, 13))},
  {frame: 110, native: 'rotate 90', act: page => page.setViewportSize({width: 640, height: 360})},
  {frame: 130, native: 'deactivate', act: page => setHidden(page, true)},
  {frame: 150, native: 'activate', act: page => setHidden(page, false)},
  {frame: 160, native: 'key RETURN', act: page => page.keyboard.press('Enter')},
  {frame: 180, native: 'ctrl Q', act: page => page.keyboard.press('Control+KeyQ')},
];

// The native run of the same input, with a screenshot after the frame before each step.
function nativeScreenshots(folder, steps, options = []) {
  const script = steps.filter(s => s.native).map(s => `${s.frame} ${s.native}`).join('\n') + '\n';
  fs.writeFileSync(path.join(folder, 'script.txt'), script);
  const shots = steps.flatMap(s => ['--screenshot', `${s.frame - 1}:${path.join(folder, `${s.frame - 1}.png`)}`]);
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

async function canvasPicture(page) {
  const {width, height, data} = await page.evaluate(() => {
    const canvas = Module.canvas;
    const image = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    return {width: canvas.width, height: canvas.height, data: Array.from(image.data)};
  });
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0, j = 0; i < data.length; i += 4, j += 3) {
    rgb[j] = data[i]; rgb[j + 1] = data[i + 1]; rgb[j + 2] = data[i + 2];
  }
  return {width, height, rgb};
}

// Opens the page on the stepped clock and plays the steps: at each one the canvas must equal the
// native screenshot of the same moment, then the step's input goes to the page.
async function playAlong(t, context, steps, nativeOptions) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vantrel-page-'));
  t.after(() => fs.rmSync(folder, {recursive: true, force: true}));
  const expected = nativeScreenshots(folder, steps, nativeOptions);
  await context.addInitScript(() => { window.Module = {vantrelStepped: true}; });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', error => problems.push(error.message));
  await page.goto(`${context.url}/index.html`);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun);
  for (const step of steps) {
    await page.evaluate(frame => Module.vantrelStep(frame), step.frame);
    const shown = await canvasPicture(page);
    const diff = difference(shown, expected(step.frame - 1));
    assert.deepStrictEqual(diff, {count: 0, box: null},
                           `canvas at frame ${step.frame} differs from the native screenshot: ${JSON.stringify(diff)}`);
    if (step.act) await step.act(page);
  }
  return {page, problems};
}

test('the page plays as the native headless emulator does, step for step', async t => {
  const context = await phone(t, {viewport: {width: 360, height: 640}, deviceScaleFactor: 1});
  const {page, problems} = await playAlong(t, context, steps);

  // The program has ended: the end screen offers a new start, which loads the page afresh.
  await page.locator('#ended').waitFor({state: 'visible'});
  await page.locator('#restart').click();
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun);
  assert.ok(await page.locator('#ended').isHidden());
  assert.deepStrictEqual(problems, []);
});

// A finger through the browser's own input (CDP): down at the first point, through the others,
// up at the last. Points are screen pixels.
async function finger(page, points) {
  const at = await Promise.all(points.map(([x, y]) => pagePoint(page, x, y)));
  const cdp = await page.context().newCDPSession(page);
  const send = (type, [x, y]) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: x === undefined ? [] : [{x, y}]});
  await send('touchStart', at[0]);
  for (const point of at.slice(1)) await send('touchMove', point);
  await send('touchEnd', []);
  await cdp.detach();
}

// The vector the backend makes of a finger at screen pixel (x, y) on a width x height screen at
// rotation 0: from the aim's pivot (in the work area between the 26-pixel bars) towards the
// finger, in single precision.
function tiltTowards(x, y, width, height) {
  const f = Math.fround;
  const top = 26, areaWidth = f(width), areaHeight = f(height - 52);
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
  const context = await phone(t, {viewport: {width: 375, height: 667}, deviceScaleFactor: 2});
  const {problems} = await playAlong(t, context, [
    {frame: 1},
    // Keys steer while nothing reads the sensor; a tap without a drag fires.
    {frame: 5, native: 'key LEFT', act: page => page.keyboard.press('ArrowLeft')},
    {frame: 6, native: 'key LEFT', act: page => page.keyboard.press('ArrowLeft')},
    {frame: 10, native: 'tap 150 154', act: page => finger(page, [[150, 180]])},
    {frame: 40},
  ]);
  assert.deepStrictEqual(problems, []);

  // A drag aims at the finger and fires nothing; the aim stays where the finger left it.
  const context2 = await phone(t, {viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625});
  const dragged = await playAlong(t, context2, [
    {frame: 1},
    {frame: 5, native: `tilt ${tiltTowards(40, 120, screenWidth, 320)}`,
     act: page => finger(page, [[120, 200], [100, 170], [70, 140], [40, 120]])},
    {frame: 20, native: 'tap 200 74', act: page => finger(page, [[200, 100], [202, 101]])},
    {frame: 50},
  ]);
  assert.deepStrictEqual(dragged.problems, []);

  // With tilt switched off (remembered from an earlier visit) motion is not read: keys steer.
  const context3 = await phone(t, {viewport: {width: 375, height: 667}, deviceScaleFactor: 2});
  await context3.addInitScript(() => localStorage.setItem('vantrel.tilt', 'off'));
  const untilted = await playAlong(t, context3, [
    {frame: 1},
    {frame: 5, native: 'key LEFT', act: async page => {
      await motionEvent(page)(motion);
      await page.keyboard.press('ArrowLeft');
    }},
    {frame: 6, act: page => motionEvent(page)(motion)},
    {frame: 15},
  ]);
  assert.deepStrictEqual(untilted.problems, []);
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
                        path.join(root, 'platform/emulator/backends/web/site'), path.join(root, 'resources/web')]);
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
  // Hidden, nothing is drawn, whatever arrives.
  const frames = await page.evaluate(() => Module.vantrelFrames);
  for (let i = 0; i < 5; ++i) await page.keyboard.press('ArrowRight');
  await new Promise(done => setTimeout(done, 500));
  assert.strictEqual(await page.evaluate(() => Module.vantrelFrames), frames);
  await setHidden(page, false);
  await page.waitForFunction(() => wakeLog.length === 3);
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
  await page.touchscreen.tap(...await pagePoint(page, 120, 150));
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
async function firstFrameIs(page, folder, level) {
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun);
  await page.evaluate(() => Module.vantrelStep(1));
  const expected = nativeScreenshots(folder, [{frame: 1}], ['--level', level]);
  assert.deepStrictEqual(difference(await canvasPicture(page), expected(0)), {count: 0, box: null},
                         `the page's first frame is not the game's on ${level}`);
}

test('the level menu: the shipped set, a file opened or dropped, a link; checked, remembered', async t => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vantrel-levels-'));
  t.after(() => fs.rmSync(folder, {recursive: true, force: true}));
  const shipped = JSON.parse(fs.readFileSync(path.join(site, 'levels/levels.json'))).map(level => level.name);
  assert.ok(shipped.length >= 10 && shipped.includes('bank-shot'));
  const context = await phone(t, {viewport: {width: 360, height: 640}, deviceScaleFactor: 1});
  await context.addInitScript(() => { window.Module = {vantrelStepped: true}; });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', error => problems.push(error.message));
  await page.goto(`${context.url}/index.html`);
  await firstFrameIs(page, folder, path.join(root, 'resources/Level-0.txt'));

  // A level of the set: the page starts again on it, and a later visit, or "Start again", too.
  await page.locator('#level-menu').click();
  await page.locator('#level-list button').first().waitFor();
  assert.deepStrictEqual(await page.locator('#level-list button').allTextContents(), shipped);
  assert.ok(await page.locator('#level-open').isVisible());
  await Promise.all([page.waitForNavigation(), page.locator('#level-list button[data-level="bank-shot"]').click()]);
  await firstFrameIs(page, folder, 'bank-shot');
  await page.reload();
  await firstFrameIs(page, folder, 'bank-shot');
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
  await firstFrameIs(page, folder, 'needle');
  await page.goto(`${context.url}/index.html?level=no-such-level`);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun);
  assert.ok(await page.locator('#level-report').isVisible());
  assert.strictEqual(await page.evaluate(() => Module.vantrelLevel()), 'needle');
  assert.deepStrictEqual(problems, []);
});
