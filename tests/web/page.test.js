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
const site = process.env.VANTREL_WEB_SITE || path.join(root, 'build/web/site');
const nativeProgram = process.env.VANTREL_NATIVE_PROGRAM || path.join(root, 'build/release/bin/vantrel');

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
const steps = [
  {frame: 1},
  {frame: 5, native: 'key RIGHT', act: page => page.keyboard.press('ArrowRight')},
  {frame: 10, native: 'key RETURN', act: page => page.keyboard.press('Enter')},
  {frame: 30, native: `tilt ${tiltFromMotion(...motion)}`,
   act: page => page.evaluate(([x, y, z]) => window.dispatchEvent(new DeviceMotionEvent(
     'devicemotion', {accelerationIncludingGravity: {x, y, z}, interval: 16})), motion)},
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
function nativeScreenshots(folder) {
  const script = steps.filter(s => s.native).map(s => `${s.frame} ${s.native}`).join('\n') + '\n';
  fs.writeFileSync(path.join(folder, 'script.txt'), script);
  const shots = steps.flatMap(s => ['--screenshot', `${s.frame - 1}:${path.join(folder, `${s.frame - 1}.png`)}`]);
  execFileSync(nativeProgram, ['--headless', '--frames', '400', '--script', path.join(folder, 'script.txt'), ...shots],
               {stdio: 'inherit'});
  return frame => readPng(fs.readFileSync(path.join(folder, `${frame}.png`)));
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

test('the page plays as the native headless emulator does, step for step', async t => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vantrel-page-'));
  t.after(() => fs.rmSync(folder, {recursive: true, force: true}));
  const expected = nativeScreenshots(folder);

  const context = await phone(t, {viewport: {width: 360, height: 640}, deviceScaleFactor: 1});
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
                           `canvas at frame ${step.frame} differs from the native screenshot`);
    if (step.act) await step.act(page);
  }

  // The program has ended: the end screen offers a new start, which loads the page afresh.
  await page.locator('#ended').waitFor({state: 'visible'});
  await page.locator('#restart').click();
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun);
  assert.ok(await page.locator('#ended').isHidden());
  assert.deepStrictEqual(problems, []);
});

test('a visitor\'s link cannot switch on the test clock', async t => {
  const context = await phone(t, {viewport: {width: 360, height: 640}, deviceScaleFactor: 1});
  const page = await context.newPage();
  await page.goto(`${context.url}/index.html?stepped=0&vantrelStepped=1`);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun);
  assert.strictEqual(await page.evaluate(() => Module.vantrelStepped), false);
  const frames = await page.evaluate(() => Module.vantrelFrames || 0);
  await page.waitForFunction(seen => Module.vantrelFrames > seen + 10, frames);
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
