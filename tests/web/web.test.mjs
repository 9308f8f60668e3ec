// The browser build in Debian's Chromium, headless, served from build-web/ on 127.0.0.1:
// the pointer player's matches, real pointer input, a screenshot of the table and the
// stored options across a reload.
//   node --test tests/web/    (after make web; LUMORA_DESKTOP names the desktop binary)
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {existsSync, mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {createCipheriv, pbkdf2Sync} from 'node:crypto';
import path from 'node:path';
import {serve, launch, open, waitFor, buildDir, haveBuild} from './browser.mjs';

const desktop = process.env.LUMORA_DESKTOP ||
    path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../build/src/app/lumora');

let server, chromium;

before(async () => {
  assert.ok(haveBuild(), 'no browser build in ' + buildDir + ' (make web)');
  server = await serve(buildDir, 0, {
    // Advertising configurations for the download test.
    '/config/ok.json': (req, res) => {
      res.writeHead(200, {'Content-Type': 'application/json'});
      res.end('{}');
    },
    '/config/large.json': (req, res) => {
      res.writeHead(200, {'Content-Type': 'application/json', 'Content-Length': 2 << 20});
      res.end(' '.repeat(2 << 20));
    },
    '/config/streamed.json': (req, res) => {  // no length told: the cap counts what arrives
      res.writeHead(200, {'Content-Type': 'application/json'});
      const part = ' '.repeat(64 << 10);
      for (let i = 0; i < 32; ++i) res.write(part);
      res.end();
    },
  });
  chromium = await launch();
});

after(async () => {
  if (chromium) await chromium.close();
  if (server) await server.close();
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const status = (page) => page.evaluate(() => JSON.parse(UTF8ToString(Module._lumora_web_status())));

// Polls the page's status until `ok` holds for it; the last status.
async function until(page, ok, what, timeout = 60000) {
  const end = Date.now() + timeout;
  let s;
  while (Date.now() < end) {
    s = await status(page).catch(() => null);
    if (s && ok(s)) return s;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}; last status ${JSON.stringify(s)}`);
}

// A canvas point (y up, 1920x1080) in the page's CSS pixels, through the letterbox.
function toPage(page, p) {
  return page.evaluate((p) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    const scale = Math.min(c.width / 1920, c.height / 1080);
    const ox = (c.width - 1920 * scale) / 2, oy = (c.height - 1080 * scale) / 2;
    return {x: r.left + (ox + p.x * scale) * r.width / c.width,
            y: r.top + (oy + (1080 - p.y) * scale) * r.height / c.height};
  }, p);
}

// A drag as a mouse (or with page.touch, a finger) makes it: press, a few moves
// through `via`, release.
async function drag(page, from, to, via) {
  const a = await toPage(page, from), b = await toPage(page, to);
  const m = via ? await toPage(page, via) : {x: (a.x + b.x) / 2, y: (a.y + b.y) / 2};
  if (page.touch) {
    await page.touchscreen.touchStart(a.x, a.y);
    for (const [p, q] of [[a, m], [m, b]]) {
      for (let i = 1; i <= 8; ++i) {
        await sleep(20);
        await page.touchscreen.touchMove(p.x + (q.x - p.x) * i / 8, p.y + (q.y - p.y) * i / 8);
      }
    }
    await sleep(60);
    await page.touchscreen.touchEnd();
    return;
  }
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await sleep(60);
  await page.mouse.move(m.x, m.y, {steps: 8});
  await sleep(30);
  await page.mouse.move(b.x, b.y, {steps: 8});
  await sleep(60);
  await page.mouse.up();
}

async function click(page, at) {
  const p = await toPage(page, at);
  await page.mouse.click(p.x, p.y, {delay: 60});
}

// Drags the status's rack card onto the discard area; the status once the turn passed.
async function discard(page, s) {
  const turns = s.turns, rack = s.rack;
  await drag(page, s.card, s.discard, {x: s.card.x, y: s.card.y + 120});
  return until(page, (s) => s.turns > turns && s.rack === rack - 1, 'the turn to pass', 15000);
}

// Waits for seat 0's turn; when it begins the hand with a card to discard, discards
// it and waits for its next turn, to draw. The status then.
async function turnToDraw(page) {
  const onTurn = (s) => s.ready && s.turn === 0 && (s.canPull || s.canThrow) && s.deck && s.card;
  await until(page, onTurn, 'seat 0 to be on turn', 90000);
  await sleep(1500);  // the rack settles
  let s = await status(page);
  if (!s.canPull) {
    await discard(page, s);
    await until(page, (s) => onTurn(s) && s.canPull, 'seat 0 to be on turn to draw', 90000);
    await sleep(1500);
    s = await status(page);
  }
  return s;
}

const maskTimes = (summary) =>
    summary.trim().replace(/in [0-9.]+ s, [0-9.]+ hands\/s/, 'in T s, R hands/s');

test('the page\'s pointer player plays the same three matches as the desktop\'s', async () => {
  assert.ok(existsSync(desktop), 'no desktop binary at ' + desktop);
  const expected = execFileSync(desktop, ['--headless', '--autoplay', '--seed', '1', '--matches', '3'],
                                {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']});
  const page = await open(chromium.browser, server.url + '?autoplay&seed=1&matches=3');
  const summary = await waitFor(page, 'autoplay-done', 240000);
  assert.equal(maskTimes(summary), maskTimes(expected));
  assert.ok(page.lines.some((l) => l.startsWith('autoplay: 3 matches')), 'summary printed to the console');
  await page.close();
});

test('a drag from the deck to the rack draws, a drag to the discard area passes the turn', async () => {
  const page = await open(chromium.browser, server.url + '?seed=4');
  await waitFor(page, 'first-frame', 30000);
  // The splash and the deal play first.
  let s = await turnToDraw(page);
  const before = s.rack;
  await drag(page, s.deck, {x: 960, y: s.rackY});
  s = await until(page, (s) => s.rack === before + 1 && s.canThrow, 'the drawn card on the rack', 15000);
  await sleep(1000);
  s = await discard(page, await status(page));
  assert.equal(s.rack, before);
  assert.notEqual(s.turn, 0);

  // A screenshot of the page shows the table: mostly the green felt, with cards
  // (light faces and red or blue backs) and texts on it.
  const shot = await page.screenshot({type: 'png'});
  const out = path.join(buildDir, 'test-output');
  mkdirSync(out, {recursive: true});
  writeFileSync(path.join(out, 'table.png'), shot);
  const stats = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const d = ctx.getImageData(0, 0, c.width, c.height).data;
    let felt = 0, light = 0, black = 0;
    const colours = new Set();
    for (let i = 0; i < d.length; i += 4) {
      const r = d[i], g = d[i + 1], b = d[i + 2];
      if (g > r + 25 && g > b + 5) ++felt;
      if (r > 220 && g > 220 && b > 220) ++light;
      if (r + g + b < 30) ++black;
      colours.add((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
    }
    const n = d.length / 4;
    return {width: img.width, felt: felt / n, light: light / n, black: black / n, colours: colours.size};
  }, shot.toString('base64'));
  assert.ok(stats.felt > 0.5, `felt covers ${stats.felt}`);
  assert.ok(stats.light > 0.005, `light card faces and texts: ${stats.light}`);
  assert.ok(stats.black < 0.2, `black: ${stats.black}`);
  assert.ok(stats.colours > 40, `colours: ${stats.colours}`);

  // A hidden tab pauses the game at once (the browser sends no more frames) and a
  // visible one resumes it.
  const visibility = (state) => page.evaluate((state) => {
    Object.defineProperty(document, 'visibilityState', {value: state, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
  await visibility('hidden');
  assert.equal((await status(page)).paused, true);
  assert.ok(page.lines.includes('warning: GAMEPAUSED'), 'the pause handler ran');
  await visibility('visible');
  await until(page, (s) => !s.paused, 'the game to resume', 5000);
  // The presses started the sound (the effects made at the page's audio rate).
  assert.equal(await page.evaluate(() => LW.effects.size), 9);
  assert.deepEqual(page.lines.filter((l) => l.startsWith('page error')), []);
  await page.close();
});

test('an option changed before a reload is still set after it', async () => {
  const page = await open(chromium.browser, server.url + '?seed=5');
  await until(page, (s) => s.ready && (s.canPull || s.canThrow) && s.rack > 0, 'the table', 90000);
  let s = await status(page);
  assert.notEqual(s.sound, 'Off');
  const locate = (name) => page.evaluate((n) => UTF8ToString(Module._lumora_web_locate(allocateUTF8(n))), name)
                               .then(JSON.parse);
  // The options button answers once the deal is over: pressed again until the pop-up shows.
  let volume = null;
  for (let i = 0; i < 100 && !volume; ++i) {
    if (i % 20 === 0) await click(page, await locate('OptionsButton'));
    await sleep(100);
    volume = await locate('volumeSlider');
  }
  assert.ok(volume, 'the options pop-up opened');
  // The pop-up slides in: its slider is pressed once it stands still.
  for (let last = null; JSON.stringify(last) !== JSON.stringify(volume);) {
    last = volume;
    await sleep(300);
    volume = await locate('volumeSlider');
  }
  // Just left of the bar (the knob's half stands out there): silence, the sound off.
  await click(page, {x: volume.x - 268, y: volume.y});
  s = await until(page, (s) => s.sound === 'Off', 'the sound option to change', 5000);
  assert.equal(s.sound, 'Off');
  // The name field takes the keyboard (Turkish letters included) and Enter confirms.
  await click(page, await locate('inputField'));
  await sleep(300);
  await page.keyboard.type('Ayşe Nur', {delay: 30});
  await page.keyboard.press('Enter');
  s = await until(page, (s) => s.name === 'Ayşe Nur', 'the name to be stored', 5000);
  const stored = await page.evaluate(() => localStorage.getItem('lumora:/lumora/settings.json'));
  assert.match(stored, /"Sound":\s*"Off"/);

  // The points are enciphered as on the desktop (OpenSSL there, the page's library here).
  const settings = readFileSync(path.join(buildDir, 'CMakeCache.txt'), 'utf8');
  const setting = (name) => settings.match(new RegExp('^' + name + ':STRING=(.*)$', 'm'))[1];
  const key = pbkdf2Sync(setting('LUMORA_PASSWORD_HASH'), setting('LUMORA_SALT_KEY'), 1000, 32, 'sha1');
  const cipher = createCipheriv('aes-256-cbc', key, Buffer.from(setting('LUMORA_VI_KEY')));
  cipher.setAutoPadding(false);
  const zero = Buffer.concat([cipher.update(Buffer.from('0'.padEnd(16, '\0'))), cipher.final()]);
  assert.equal(JSON.parse(stored).TotalScore, zero.toString('base64'));

  await page.reload({waitUntil: 'load'});
  s = await until(page, (s) => s.ready, 'the table after the reload', 60000);
  assert.equal(s.sound, 'Off');
  assert.equal(s.name, 'Ayşe Nur');
  await page.close();
});

test('on a phone\'s screen, sideways, a finger draws a card', async () => {
  const page = await chromium.browser.newPage();
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  await page.setViewport({width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
  page.touch = true;
  await page.goto(server.url + '?seed=6', {waitUntil: 'load'});
  // The table letterboxes into the window at its own 1080 rows of pixels: no more, as
  // the phone has more (3 per CSS pixel), and no fewer.
  const size = await page.evaluate(() => [document.getElementById('canvas').width,
                                          document.getElementById('canvas').height]);
  assert.deepEqual(size, [Math.round(844 * 1080 / 390), 1080]);
  let s = await turnToDraw(page);
  const before = s.rack;
  await drag(page, s.deck, {x: 960, y: s.rackY});
  await until(page, (s) => s.rack === before + 1 && s.canThrow, 'the drawn card on the rack', 15000);
  await page.close();
});

test('the advertising configuration is fetched with the desktop\'s limits and answers', async () => {
  const cases = [
    ['config/ok.json', null],
    ['config/large.json', 'response larger than 1048576 bytes'],
    ['config/streamed.json', 'response larger than 1048576 bytes'],
    ['config/missing.json', 'HTTP status 404'],
  ];
  for (const [where, failure] of cases) {
    const url = /^[a-z]+:/.test(where) ? where : server.url + where;
    const page = await open(chromium.browser, server.url + '?seed=2&config=' + encodeURIComponent(url));
    await waitFor(page, 'first-frame', 30000);
    const line = 'warning: Advertising configuration not downloaded: ';
    const end = Date.now() + 15000;
    // Once the download has ended, the consent panel (a configuration) or advertising
    // without one starts.
    const ended = (l) => l.includes('Ad SDK initialised') || l.includes('Init CMP panel.');
    while (Date.now() < end && !page.lines.some(ended)) await sleep(100);
    assert.ok(page.lines.some(ended), where);
    const said = page.lines.find((l) => l.startsWith(line));
    if (failure) {
      assert.equal(said, line + failure, where);
    } else {
      assert.equal(said, undefined, where);
      assert.ok(page.lines.includes('info: Init CMP panel.'), where);
    }
    await page.close();
  }
});

test('Escape asks before quitting, and a quit game offers a new start', async () => {
  const page = await open(chromium.browser, server.url + '?seed=8');
  await until(page, (s) => s.ready && (s.canPull || s.canThrow) && s.rack > 0, 'the table', 90000);
  const locate = (name) => page.evaluate((n) => UTF8ToString(Module._lumora_web_locate(allocateUTF8(n))), name)
                               .then(JSON.parse);
  await page.keyboard.press('Escape');
  let yes = null;
  for (let i = 0; i < 50 && !yes; ++i) {
    await sleep(100);
    yes = await locate('PositiveButton');
  }
  assert.ok(yes, 'the question is shown');
  for (let last = null; JSON.stringify(last) !== JSON.stringify(yes);) {
    last = yes;
    await sleep(300);
    yes = await locate('PositiveButton');
  }
  await click(page, yes);
  await page.waitForFunction(() => getComputedStyle(document.getElementById('ended')).display !== 'none',
                             {timeout: 10000});
  await page.close();
});
