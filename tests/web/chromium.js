// The page tests' browser: the system's Chromium, which moves with security updates while the
// pinned playwright-core stays. Launching names both versions, and a pair that cannot talk to each
// other fails at once in one line rather than at the test's timeout.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const {chromium} = require('playwright-core');
const playwrightVersion = require('playwright-core/package.json').version;

// The browser stays off the network apart from the pages it is sent to.
const quiet = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
               '--no-first-run', '--disable-quic'];
// Long enough for a cold start on a busy machine, short beside the test's own timeout.
const handshakeSeconds = 30;

// The browser: a setting, else the first of the usual names on PATH.
function findChromium() {
  if (process.env.VANTREL_CHROMIUM) return process.env.VANTREL_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(folder, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no Chromium on PATH; set VANTREL_CHROMIUM to its path');
}

function versionOf(executable) {
  try {
    const output = execFileSync(executable, ['--version'], {encoding: 'utf8', timeout: 10000,
                                                            stdio: ['ignore', 'pipe', 'ignore']});
    return output.trim().split('\n')[0];
  } catch (error) {
    return `unknown version (${executable} --version: ${error.message.split('\n')[0]})`;
  }
}

function within(seconds, promise) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`no answer within ${seconds} s`)), seconds * 1000);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// The whole path a test takes: start, a context, a page that runs script.
async function handshake(executablePath, options) {
  const browser = await chromium.launch({...options, args: [...quiet, ...(options.args || [])],
                                         executablePath, timeout: handshakeSeconds * 1000});
  try {
    const context = await browser.newContext();
    const page = await context.newPage();
    if (await page.evaluate('6 * 7') !== 42) throw new Error('the page computed the wrong answer');
    await context.close();
    return browser;
  } catch (error) {
    await browser.close().catch(() => {});
    throw error;
  }
}

let versions; // both, told once per run

// Resolves to a launched browser that has opened a working page, or rejects with one line that
// names the two versions and why they do not work together. Options are Playwright's launch
// options; their args come after the quiet ones.
async function launchChromium(options = {}) {
  const executablePath = findChromium();
  if (!versions) {
    versions = `playwright-core ${playwrightVersion} and ${versionOf(executablePath)} (${executablePath})`;
    console.log(`page tests: ${versions}`);
  }
  const started = handshake(executablePath, options);
  try {
    return await within(handshakeSeconds, started);
  } catch (error) {
    started.then(browser => browser.close(), () => {}); // one that answers too late is closed
    console.log(error.message); // Playwright's own account, with the browser's log
    const failure = new Error(`${versions} do not work together: ${error.message.split('\n')[0]}`);
    failure.stack = failure.message;
    throw failure;
  }
}

module.exports = {launchChromium};
