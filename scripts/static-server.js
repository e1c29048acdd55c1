// A static file server on 127.0.0.1 for one folder: scripts/web serves the page with it, and the page
// tests on a free port. Paths that climb out of the folder are refused.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
};

function serveFolder(folder, port = 0) {
  const base = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.resolve(base, '.' + (wanted.endsWith('/') ? wanted + 'index.html' : wanted));
    if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                             'Cache-Control': 'no-cache'});
    fs.createReadStream(file).pipe(response);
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
