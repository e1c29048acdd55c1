#!/usr/bin/env node
// node chrome-characters.js RESOURCE_SCRIPT CHROME_SOURCE... > characters.txt
// Every character the emulator's chrome can draw, once each: the text of the resource script's
// string literals (the title, the menus, the soft keys, the About box) and of the chrome's own
// u"..." literals. The page's fonts are cut down to these at build time.
'use strict';
const fs = require('node:fs');

// The resource compiler's literals: "..." with "" for a quote; // comments and #include lines
// carry no text that is shown.
function resourceStrings(text) {
  const strings = [];
  for (const line of text.split('\n')) {
    if (/^\s*#/.test(line)) continue;
    let at = 0;
    while (at < line.length) {
      if (line.startsWith('//', at)) break;
      if (line[at] !== '"') { ++at; continue; }
      let value = '';
      for (++at; at < line.length; ++at) {
        if (line[at] === '"' && line[at + 1] === '"') { value += '"'; ++at; }
        else if (line[at] === '"') { ++at; break; }
        else value += line[at];
      }
      strings.push(value);
    }
  }
  return strings;
}

// C++ UTF-16 literals, with the simple escapes.
function sourceStrings(text) {
  const escapes = {n: '\n', t: '\t', '\\': '\\', '"': '"', "'": "'"};
  return [...text.matchAll(/\bu"((?:[^"\\\n]|\\.)*)"/g)]
    .map(match => match[1].replace(/\\(.)/g, (_, c) => escapes[c] ?? c));
}

const [resourceScript, ...sources] = process.argv.slice(2);
if (!resourceScript) {
  console.error('usage: chrome-characters.js RESOURCE_SCRIPT CHROME_SOURCE...');
  process.exit(2);
}
const strings = [...resourceStrings(fs.readFileSync(resourceScript, 'utf8')),
                 ...sources.flatMap(file => sourceStrings(fs.readFileSync(file, 'utf8')))];
const characters = new Set([...strings.join('')].filter(c => c >= ' '));
process.stdout.write([...characters].sort().join('') + '\n');
