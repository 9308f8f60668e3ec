// The README's picture of the game in the browser: a watched hand in headless Chromium.
//   node tests/web/screenshot.mjs [out.png]    (after make web)
import {serve, launch, buildDir} from './browser.mjs';

const out = process.argv[2] || 'scripts/screenshots/browser.png';
const server = await serve(buildDir);
const chromium = await launch();
try {
  const page = await chromium.browser.newPage();
  await page.setViewport({width: 960, height: 540});
  await page.goto(server.url + '?watch&seed=3', {waitUntil: 'load'});
  await new Promise((r) => setTimeout(r, 25000));  // the deal and a few turns
  await page.screenshot({path: out});
  console.log('written: ' + out);
} finally {
  await chromium.close();
  await server.close();
}
