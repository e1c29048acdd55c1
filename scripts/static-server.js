// A static file server on 127.0.0.1 for one folder (or over HTTPS on another address, for phones on
// the local network): scripts/web serves the page with it, and the page tests on a free port.
// Paths that climb out of the folder are refused. No request, however malformed, and no file it
// cannot read stops it: each gets its status and the next request is served. Where the build left
// a gzip copy beside a file (NAME.gz) and the client takes gzip, the copy is sent as it is
// (Content-Encoding: gzip); every answer carries an ETag, and a request that names it in
// If-None-Match gets "304 Not Modified".
'use strict';
const http = require('node:http');
const https = require('node:https');
const fs = require('node:fs');
const path = require('node:path');
const {pipeline} = require('node:stream');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// The file a request names inside base, or null when the request cannot name one (bad escapes, a NUL).
function requestedFile(base, url) {
  let wanted;
  try {
    wanted = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (wanted.includes('\0')) return null;
  return path.resolve(base, '.' + (wanted.endsWith('/') ? wanted + 'index.html' : wanted));
}

// What a failed open or stat means to the client: a file it may not read is forbidden; one that is
// not there (or a folder on the way is not one) is not found; anything else is the server's fault.
function statusForError(error) {
  if (error.code === 'EACCES' || error.code === 'EPERM') return 403;
  if (error.code === 'ENOENT' || error.code === 'ENOTDIR' || error.code === 'ELOOP') return 404;
  return 500;
}

function fail(response, status) {
  if (!response.headersSent) response.writeHead(status).end();
  else response.destroy();
}

// Whether the request's Accept-Encoding takes gzip (a q of 0 refuses it).
function takesGzip(request) {
  return (request.headers['accept-encoding'] || '').split(',').some(part => {
    const [coding, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map(p => /^\s*q=([\d.]+)\s*$/.exec(p)).find(Boolean);
    return (coding === 'gzip' || coding === '*') && !(q && Number(q[1]) === 0);
  });
}

// The version of what is sent: its size and time of change, and the encoding.
function entityTag(stats, encoding) {
  return `"${stats.size.toString(16)}-${Math.floor(stats.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
}

function matchesTag(request, tag) {
  const wanted = request.headers['if-none-match'];
  return wanted !== undefined && wanted.split(',').some(t => t.trim().replace(/^W\//, '') === tag || t.trim() === '*');
}

// Opens first and asks the open file what it is, so what is sent is what was checked. The gzip
// copy is tried first where the client takes it; without one the file itself is sent.
function sendFile(file, request, response) {
  const gzip = takesGzip(request);
  openFile(gzip ? file + '.gz' : file, (error, fd, stats) => {
    if (gzip && (error || !stats.isFile())) return sendFileAs(file, null, request, response);
    sendOpened(file, error, fd, stats, gzip ? 'gzip' : null, request, response);
  });
}

function sendFileAs(file, encoding, request, response) {
  openFile(file, (error, fd, stats) => sendOpened(file, error, fd, stats, encoding, request, response));
}

// Without waiting: a FIFO with no writer would hold one of the few threads that every file
// operation of the server shares, and a handful of requests for one would stop it answering.
function openFile(file, done) {
  fs.open(file, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK, (openError, fd) => {
    if (openError) return done(openError);
    fs.fstat(fd, (statError, stats) => {
      if (statError || !stats.isFile()) fs.close(fd, () => {});
      done(statError, statError ? undefined : fd, stats);
    });
  });
}

function sendOpened(file, error, fd, stats, encoding, request, response) {
  if (error) return fail(response, statusForError(error));
  if (!stats.isFile()) return fail(response, 404);
  const tag = entityTag(stats, encoding);
  const headers = {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                   'Cache-Control': 'no-cache', 'ETag': tag, 'Vary': 'Accept-Encoding'};
  if (encoding) headers['Content-Encoding'] = encoding;
  if (matchesTag(request, tag)) {
    fs.close(fd, () => {});
    return response.writeHead(304, headers).end();
  }
  response.writeHead(200, {...headers, 'Content-Length': stats.size});
  if (request.method === 'HEAD') {
    fs.close(fd, () => {});
    return response.end();
  }
  // A read error mid-way or a client gone early ends both sides and closes the file.
  pipeline(fs.createReadStream(null, {fd}), response, () => {});
}

// Serves on 127.0.0.1 over HTTP, or with {host, key, cert} (PEM) over HTTPS on that address.
function serveFolder(folder, port = 0, {host = '127.0.0.1', key, cert} = {}) {
  const base = path.resolve(folder);
  const answer = (request, response) => {
    const file = requestedFile(base, request.url);
    if (file === null) return fail(response, 400);
    if (!file.startsWith(base + path.sep)) return fail(response, 404);
    sendFile(file, request, response);
  };
  const server = key ? https.createServer({key, cert}, answer) : http.createServer(answer);
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const address = server.address();
      // Closing ends the connections a client keeps open too: Node.js 18 would otherwise wait for
      // them, without end while a browser keeps using one.
      const close = () => new Promise(done => {
        server.close(done);
        server.closeAllConnections();
      });
      resolve({url: `${key ? 'https' : 'http'}://${host}:${address.port}`, close});
    });
  });
}

module.exports = {serveFolder};

// node static-server.js FOLDER [PORT] [--host ADDRESS --key FILE --cert FILE]: serves until
// interrupted; with a key and a certificate over HTTPS on ADDRESS.
if (require.main === module) {
  const [folder = '.', port = '8080', ...rest] = process.argv.slice(2);
  const option = name => (rest.indexOf(name) >= 0 ? rest[rest.indexOf(name) + 1] : undefined);
  let options = {};
  try {
    options = {host: option('--host'), key: option('--key') && fs.readFileSync(option('--key')),
               cert: option('--cert') && fs.readFileSync(option('--cert'))};
  } catch (error) {
    console.error(`cannot serve: ${error.message}`);
    process.exit(1);
  }
  if (!options.host) delete options.host;
  serveFolder(folder, Number(port), options).then(server => {
    console.log(`Vantrel is at ${server.url}/`);
  }, error => {
    console.error(`cannot serve: ${error.message}`);
    process.exit(1);
  });
}
