// The browser build's figures, printed: the download (HTML, JavaScript, WebAssembly,
// fonts and the page's cipher library) compressed, the time from load to the first
// frame in headless Chromium (median of several loads), and the busiest table frames
// as the page's own benchmark mode measures them.
//   node tests/web/figures.mjs    (after make web)
import {readdirSync, readFileSync, statSync} from 'node:fs';
import path from 'node:path';
import {gzipSync, brotliCompressSync} from 'node:zlib';
import {serve, launch, open, waitFor, buildDir} from './browser.mjs';

function files(dir) {
  const out = [];
  for (const name of readdirSync(dir)) {
    const p = path.join(dir, name);
    if (statSync(p).isDirectory()) {
      if (name === 'lib') out.push(...files(p));
    } else if (/\.(html|js|wasm|ttf)$/.test(name)) {
      out.push(p);
    }
  }
  return out;
}

let raw = 0, gz = 0, br = 0;
for (const f of files(buildDir)) {
  const data = readFileSync(f);
  raw += data.length;
  gz += gzipSync(data, {level: 9}).length;
  br += brotliCompressSync(data).length;
}
const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
console.log(`download: ${mb(raw)} raw, ${mb(gz)} gzip -9, ${mb(br)} brotli`);

const server = await serve(buildDir);
const chromium = await launch();
try {
  const loads = [];
  for (let i = 0; i < 7; ++i) {
    const page = await open(chromium.browser, server.url + '?watch&seed=' + (i + 1));
    loads.push(Number(await waitFor(page, 'first-frame', 30000)));
    await page.close();
  }
  loads.sort((a, b) => a - b);
  console.log(`load to first frame: median ${loads[3].toFixed(0)} ms, ` +
              `all ${loads.map((t) => t.toFixed(0)).join(', ')} ms`);
  const page = await open(chromium.browser, server.url + '?bench');
  console.log(await waitFor(page, 'bench-done', 240000));
  await page.close();
} finally {
  await chromium.close();
  await server.close();
}
