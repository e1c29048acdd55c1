// The page's static server under hostile requests: each gets its status, nothing outside the folder
// is sent, and the same server answers the next request. The server runs as its own process, as
// scripts/web starts it, so a request that would stop it shows; as root it runs as nobody, since
// root reads any file and a file the server may not read could not be made otherwise.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const http = require('node:http');
const https = require('node:https');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const {execFileSync, spawn} = require('node:child_process');

const script = path.resolve(__dirname, '../../scripts/static-server.js');

function nobody() {
  try {
    const id = option => Number(execFileSync('id', [option, 'nobody']));
    return {uid: id('-u'), gid: id('-g')};
  } catch {
    return null;
  }
}

// fixture/site is served; fixture/secret.txt and fixture/site-private/key.txt sit just outside it.
function makeFixture() {
  // As root the server's user must reach it, and TMPDIR may be root's own.
  const parent = process.getuid() === 0 ? '/tmp' : os.tmpdir();
  const fixture = fs.mkdtempSync(path.join(parent, 'vantrel-server-'));
  const write = (name, text, mode = 0o644) => {
    fs.writeFileSync(path.join(fixture, name), text);
    fs.chmodSync(path.join(fixture, name), mode);
  };
  for (const folder of ['site', 'site/levels', 'site-private']) fs.mkdirSync(path.join(fixture, folder));
  write('site/index.html', 'the page');
  write('site/vantrel.js', 'the program');
  write('site/locked.js', 'not for the client', 0o000);
  write('secret.txt', 'SECRET outside');
  write('site-private/key.txt', 'SECRET beside');
  fs.symlinkSync('missing.js', path.join(fixture, 'site/dangling.js'));
  execFileSync('mkfifo', ['-m', '644', path.join(fixture, 'site/waiting.js')]);
  fs.chmodSync(fixture, 0o755);
  return fixture;
}

// As another user the server runs from a copy beside the folder: the clone may be where only its
// owner may enter (root's home, on a fresh Debian).
function startServer(folder, user, extra = []) {
  let program = script;
  const options = {stdio: ['ignore', 'pipe', 'pipe'], ...user};
  if (user.uid !== undefined) {
    program = path.join(path.dirname(folder), path.basename(script));
    fs.copyFileSync(script, program);
    options.cwd = path.dirname(folder);
  }
  const child = spawn(process.execPath, [program, folder, '0', ...extra], options);
  let output = '', errors = '';
  child.stderr.on('data', chunk => errors += chunk);
  return new Promise((resolve, reject) => {
    child.stdout.on('data', chunk => {
      output += chunk;
      const found = /at (https?:\/\/[\d.]+:\d+)\//.exec(output);
      if (found) resolve({child, url: new URL(found[1]), errors: () => errors});
    });
    child.once('exit', code => reject(new Error(`the server ended (${code}) before serving: ${errors}`)));
  });
}

// One request with the target sent as written (no client-side normalisation), the status and body.
function get(url, target) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(Number(url.port), url.hostname);
    let reply = '';
    socket.setEncoding('latin1');
    socket.on('data', chunk => reply += chunk);
    socket.on('error', reject);
    socket.setTimeout(5000, () => {
      socket.destroy();
      reject(new Error(`no answer to GET ${target}`));
    });
    socket.on('end', () => {
      const [head, ...body] = reply.split('\r\n\r\n');
      resolve({status: Number(head.split(' ')[1]), body: body.join('\r\n\r\n')});
    });
    socket.write(`GET ${target} HTTP/1.0\r\nHost: ${url.host}\r\n\r\n`);
  });
}

test('the static server answers hostile requests and keeps serving', async t => {
  const user = process.getuid() === 0 ? nobody() : {};
  if (!user) return t.skip('running as root and there is no user "nobody" to serve as');
  const fixture = makeFixture();
  const server = await startServer(path.join(fixture, 'site'), user);
  t.after(() => {
    server.child.kill();
    fs.rmSync(fixture, {recursive: true, force: true});
  });

  const cases = [
    // What is there.
    ['/', 200, 'the page'],
    ['/vantrel.js', 200, 'the program'],
    ['/vantrel%2Ejs', 200, 'the program'],
    // Escapes that do not decode, or decode to a NUL, name no file.
    ['/%E0%A4%A', 400],
    ['/%C0%AE%C0%AE/etc/passwd', 400],
    ['/%ED%A0%80', 400],
    ['/%', 400],
    ['/%zz', 400],
    ['/vantrel.js%00.html', 400],
    // Files that are not there, or that the server may not read.
    ['/locked.js', 403],
    ['/dangling.js', 404],
    ['/waiting.js', 404], // a FIFO without a writer, which a plain open waits on for ever
    ['/levels', 404],
    ['/nothing-here.js', 404],
    // Climbing out of the folder, however it is spelt.
    ['/../secret.txt', 404],
    ['/%2e%2e/secret.txt', 404],
    ['/%2E%2E%2Fsecret.txt', 404],
    ['/..%2fsecret.txt', 404],
    ['/.%2e/secret.txt', 404],
    ['/levels/..%2F..%2Fsecret.txt', 404],
    ['/%252e%252e/secret.txt', 404],
    ['/..%5csecret.txt', 404],
    ['/../site-private/key.txt', 404],
    ['/..%2Fsite-private%2Fkey.txt', 404],
    ['http://elsewhere/../secret.txt', 404],
    ['//../secret.txt', 404],
  ];
  for (const [target, status, body] of cases) {
    const reply = await get(server.url, target);
    assert.strictEqual(reply.status, status, `GET ${target}`);
    if (body !== undefined) assert.strictEqual(reply.body, body, `GET ${target}`);
    assert.ok(!reply.body.includes('SECRET'), `GET ${target} sent a file from outside the folder`);
    const next = await get(server.url, '/');
    assert.strictEqual(next.status, 200, `the server stopped serving after GET ${target}`);
  }
  assert.strictEqual(server.child.exitCode, null, server.errors());
  assert.strictEqual(server.errors(), '');
});

// One request with the given headers: the status, the headers and the body's bytes.
function fetchWith(url, target, headers) {
  return new Promise((resolve, reject) => {
    http.get(new URL(target, url), {headers}, response => {
      const parts = [];
      response.on('data', part => parts.push(part));
      response.on('end', () => resolve({status: response.statusCode, headers: response.headers,
                                        body: Buffer.concat(parts)}));
    }).on('error', reject);
  });
}

test('the static server sends the gzip copy to clients that take it, with validators', async t => {
  const fixture = makeFixture();
  const packed = zlib.gzipSync('the program');
  fs.writeFileSync(path.join(fixture, 'site/vantrel.js.gz'), packed);
  const server = await startServer(path.join(fixture, 'site'), {});
  t.after(() => {
    server.child.kill();
    fs.rmSync(fixture, {recursive: true, force: true});
  });

  const cases = [
    // accept-encoding, what is sent
    ['gzip, deflate, br', 'gzip'],
    ['br;q=1.0, gzip;q=0.5', 'gzip'],
    ['*', 'gzip'],
    ['gzip;q=0', undefined],
    ['identity', undefined],
    [undefined, undefined],
  ];
  const tags = new Set();
  for (const [accepted, encoding] of cases) {
    const headers = accepted === undefined ? {} : {'accept-encoding': accepted};
    const reply = await fetchWith(server.url, '/vantrel.js', headers);
    assert.strictEqual(reply.status, 200, `accept-encoding ${accepted}`);
    assert.strictEqual(reply.headers['content-encoding'], encoding, `accept-encoding ${accepted}`);
    assert.deepStrictEqual(reply.body, encoding ? packed : Buffer.from('the program'));
    assert.strictEqual(reply.headers['vary'], 'Accept-Encoding');
    assert.match(reply.headers['etag'], /^"[^"]+"$/);
    tags.add(reply.headers['etag']);

    // The validator names this encoding's bytes: it gets a 304 without a body, the other's does not.
    const again = await fetchWith(server.url, '/vantrel.js', {...headers, 'if-none-match': reply.headers['etag']});
    assert.strictEqual(again.status, 304);
    assert.strictEqual(again.body.length, 0);
    assert.strictEqual(again.headers['etag'], reply.headers['etag']);
  }
  assert.strictEqual(tags.size, 2, 'the gzip copy and the file carry different tags');
  const crossed = await fetchWith(server.url, '/vantrel.js', {'if-none-match': [...tags][0]});
  assert.strictEqual(crossed.status, 200);

  // A file without a copy is sent as it is to a gzip client.
  const page = await fetchWith(server.url, '/', {'accept-encoding': 'gzip'});
  assert.strictEqual(page.status, 200);
  assert.strictEqual(page.headers['content-encoding'], undefined);
  assert.strictEqual(page.body.toString(), 'the page');
});

test('for a phone, the server speaks HTTPS with a certificate from the local authority', async t => {
  const fixture = makeFixture();
  const authority = path.join(fixture, 'authority');
  const [key, cert] = execFileSync(path.resolve(__dirname, '../../scripts/lan-certificate'),
                                   [authority, '127.0.0.1']).toString().trim().split('\n');
  const server = await startServer(path.join(fixture, 'site'), {},
                                   ['--host', '127.0.0.1', '--key', key, '--cert', cert]);
  t.after(() => {
    server.child.kill();
    fs.rmSync(fixture, {recursive: true, force: true});
  });
  assert.strictEqual(server.url.protocol, 'https:');
  const get = ca => new Promise((resolve, reject) => {
    https.get(new URL('/vantrel.js', server.url), {ca}, response => {
      let body = '';
      response.on('data', part => body += part);
      response.on('end', () => resolve({status: response.statusCode, body}));
    }).on('error', reject);
  });
  // A client that trusts the authority gets the page; one that does not refuses the certificate.
  assert.deepStrictEqual(await get(fs.readFileSync(path.join(authority, 'ca.crt'))),
                         {status: 200, body: 'the program'});
  await assert.rejects(get(undefined), /self[- ]signed|unable to verify|certificate/);
  // The authority's key stays private to its owner; a second run reuses it.
  assert.strictEqual(fs.statSync(path.join(authority, 'ca.key')).mode & 0o077, 0);
  const before = fs.readFileSync(path.join(authority, 'ca.crt'));
  execFileSync(path.resolve(__dirname, '../../scripts/lan-certificate'), [authority, '127.0.0.1']);
  assert.deepStrictEqual(fs.readFileSync(path.join(authority, 'ca.crt')), before);
});
