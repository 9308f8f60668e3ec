// Shared by the browser tests and tools: a static server for build-web/ on 127.0.0.1
// and Debian's Chromium, headless, driven through puppeteer-core.
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {existsSync, mkdtempSync, rmSync} from 'node:fs';
import {execFileSync} from 'node:child_process';
import {tmpdir} from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.ttf': 'font/ttf',
  '.json': 'application/json',
};

// Serves `root` on 127.0.0.1 (a free port unless given); resolves to {url, close}.
// `routes` answers some paths itself: path -> (request, response) => {}.
export function serve(root, port = 0, routes = {}) {
  const server = createServer(async (req, res) => {
    try {
      const url = new URL(req.url, 'http://127.0.0.1');
      if (routes[url.pathname]) return routes[url.pathname](req, res);
      let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
      if (!file.startsWith(path.resolve(root))) throw new Error('outside');
      if ((await stat(file)).isDirectory()) file = path.join(file, 'index.html');
      const body = await readFile(file);
      res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                          'Cache-Control': 'no-store'});
      res.end(body);
    } catch (e) {
      res.writeHead(404);
      res.end('not found');
    }
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => {
      const {port} = server.address();
      resolve({url: `http://127.0.0.1:${port}/`, close: () => new Promise((r) => server.close(r))});
    });
  });
}

// The Chromium on PATH (or LUMORA_CHROMIUM).
export function chromiumPath() {
  if (process.env.LUMORA_CHROMIUM) return process.env.LUMORA_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      const found = execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
      if (found) return found;
    } catch (e) {
    }
  }
  throw new Error('no chromium on PATH (scripts/setup.sh installs it)');
}

// A headless Chromium with a new, empty profile (removed by close()).
export async function launch() {
  const profile = mkdtempSync(path.join(tmpdir(), 'lumora-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-default-apps', '--mute-audio', '--autoplay-policy=no-user-gesture-required',
                `--user-data-dir=${profile}`, '--window-size=1280,720', '--lang=en-US'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true, args,
                                          defaultViewport: {width: 1280, height: 720},
                                          protocolTimeout: 300000});
  const close = async () => {
    await browser.close().catch(() => {});
    rmSync(profile, {recursive: true, force: true});
  };
  return {browser, close};
}

// Opens `url` in a new page, collecting its console lines in page.lines.
export async function open(browser, url) {
  const page = await browser.newPage();
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push('page error: ' + e.message));
  await page.goto(url, {waitUntil: 'load'});
  return page;
}

// Waits until the game has signalled `what` (see index.html); its detail.
export async function waitFor(page, what, timeout = 60000) {
  const handle = await page.waitForFunction(
      (w) => (window.lumoraEvents || []).find((e) => e.what === w || e.what === w + '-failed'),
      {timeout, polling: 100}, what);
  const event = await handle.jsonValue();
  if (event.what.endsWith('-failed')) throw new Error(event.detail);
  return event.detail;
}

export const buildDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../build-web');
export const haveBuild = () => existsSync(path.join(buildDir, 'lumora.wasm'));
