// A browser driven over the DevTools protocol on a pipe, with no automation library in between:
// Playwright keeps each of its pages visible (it emulates focus, which the browser treats as the
// page being watched), so only a browser of our own can show a page behind another tab, hidden.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {spawn} = require('node:child_process');

// Starts the browser; resolves to {send(method, params, sessionId), close()}.
async function launchOverPipe(executable, args) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vantrel-devtools-'));
  const sandbox = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const child = spawn(executable, ['--headless', '--remote-debugging-pipe', `--user-data-dir=${profile}`,
                                   ...sandbox, ...args, 'about:blank'],
                      {stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe']});
  const pending = new Map();
  let lastId = 0;
  let received = '';
  const failAll = error => {
    for (const {reject} of pending.values()) reject(error);
    pending.clear();
  };
  child.stdio[4].on('data', chunk => {
    received += chunk.toString();
    for (let end; (end = received.indexOf('\0')) >= 0; received = received.slice(end + 1)) {
      const message = JSON.parse(received.slice(0, end));
      const waiter = pending.get(message.id);
      if (!waiter) continue;
      pending.delete(message.id);
      if (message.error) waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
      else waiter.resolve(message.result);
    }
  });
  child.stdio[4].on('error', failAll);
  const exited = new Promise(done => child.on('exit', done));
  exited.then(() => failAll(new Error('the browser ended')));
  const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
    const id = ++lastId;
    pending.set(id, {method, resolve, reject});
    child.stdio[3].write(JSON.stringify(sessionId ? {id, method, params, sessionId} : {id, method, params}) + '\0');
  });
  const close = async () => {
    await send('Browser.close').catch(() => child.kill());
    await exited;
    fs.rmSync(profile, {recursive: true, force: true});
  };
  await send('Browser.getVersion');
  return {send, close};
}

module.exports = {launchOverPipe};
