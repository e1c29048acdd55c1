#!/usr/bin/env node
// node finish-site.js SITE SHELL ICONS ZOPFLI
// Completes the page's folder after the program is linked into it: the page, its manifest and
// icons, the service worker with the cache version made from every other file's content (so a new
// build replaces the whole cache and never mixes an old loader with a new module), and a gzip copy
// of each compressible file for the server to send as it is. The copies are made once per build by
// zopfli, whose gzip streams are about 6 % smaller than zlib's best and read by every client.
'use strict';
const {execFileSync} = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const [site, shell, icons, zopfli] = process.argv.slice(2);
if (!zopfli) {
  console.error('usage: finish-site.js SITE SHELL ICONS ZOPFLI');
  process.exit(2);
}
const kProgram = ['vantrel.js', 'vantrel.wasm', 'vantrel.data'];
// The install icons are fetched by the browser when it offers or makes the app; a start needs none.
const kIcons = ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];
const kCompressed = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest']);

for (const name of kProgram) {
  if (!fs.existsSync(path.join(site, name))) throw new Error(`no ${name} in ${site}`);
}
// The page knows the files' sizes, so its progress bar can count the bytes as they arrive
// whatever encoding the server used.
const size = name => String(fs.statSync(path.join(site, name)).size);
const page = fs.readFileSync(path.join(shell, 'index.html'), 'utf8');
if (!page.includes('@WASM_BYTES@') || !page.includes('@DATA_BYTES@')) throw new Error('index.html lacks its placeholders');
fs.writeFileSync(path.join(site, 'index.html'), page.replace('@WASM_BYTES@', size('vantrel.wasm'))
                                                    .replace('@DATA_BYTES@', size('vantrel.data')));
fs.copyFileSync(path.join(shell, 'vantrel.webmanifest'), path.join(site, 'vantrel.webmanifest'));
for (const name of ['favicon.png', ...kIcons]) fs.copyFileSync(path.join(icons, name), path.join(site, name));

// The levels that come with the game play offline too.
const levels = fs.existsSync(path.join(site, 'levels'))
  ? fs.readdirSync(path.join(site, 'levels')).sort().map(name => `levels/${name}`) : [];
const cached = ['index.html', ...kProgram, 'vantrel.webmanifest', 'favicon.png', ...levels];
const hash = crypto.createHash('sha256');
for (const name of cached) {
  hash.update(name + '\0');
  hash.update(fs.readFileSync(path.join(site, name)));
}
const worker = fs.readFileSync(path.join(shell, 'sw.js'), 'utf8');
if (!worker.includes('@VERSION@') || !worker.includes('@FILES@')) throw new Error('sw.js lacks its placeholders');
fs.writeFileSync(path.join(site, 'sw.js'),
                 worker.replace('@VERSION@', hash.digest('hex').slice(0, 16))
                       .replace('@FILES@', JSON.stringify(cached)));

for (const name of fs.readdirSync(site)) {
  if (name.endsWith('.gz')) fs.unlinkSync(path.join(site, name));
}
for (const name of [...cached, ...kIcons, 'sw.js']) {
  if (!kCompressed.has(path.extname(name))) continue;
  const file = path.join(site, name);
  fs.writeFileSync(file + '.gz', execFileSync(zopfli, ['--i5', '-c', file], {maxBuffer: 1 << 30}));
}
