// A static file server on 127.0.0.1 for one folder: scripts/web serves the page with it, and the page
// tests on a free port. Paths that climb out of the folder are refused. No request, however malformed,
// and no file it cannot read stops it: each gets its status and the next request is served.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const {pipeline} = require('node:stream');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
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

// Opens first and asks the open file what it is, so what is sent is what was checked.
function sendFile(file, response) {
  fs.open(file, 'r', (openError, fd) => {
    if (openError) return fail(response, statusForError(openError));
    fs.fstat(fd, (statError, stats) => {
      if (statError || !stats.isFile()) {
        fs.close(fd, () => {});
        return fail(response, statError ? statusForError(statError) : 404);
      }
      response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                               'Content-Length': stats.size, 'Cache-Control': 'no-cache'});
      // A read error mid-way or a client gone early ends both sides and closes the file.
      pipeline(fs.createReadStream(null, {fd}), response, () => {});
    });
  });
}

function serveFolder(folder, port = 0) {
  const base = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const file = requestedFile(base, request.url);
    if (file === null) return fail(response, 400);
    if (!file.startsWith(base + path.sep)) return fail(response, 404);
    sendFile(file, response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const address = server.address();
      resolve({url: `http://127.0.0.1:${address.port}`,
               close: () => new Promise(done => server.close(done))});
    });
  });
}

module.exports = {serveFolder};

// node static-server.js FOLDER [PORT]: serves until interrupted.
if (require.main === module) {
  serveFolder(process.argv[2] || '.', Number(process.argv[3] || 8080)).then(server => {
    console.log(`Vantrel is at ${server.url}/`);
  }, error => {
    console.error(`cannot serve: ${error.message}`);
    process.exit(1);
  });
}
