// The README's picture of the game in the browser: a watched hand in headless Chromium.
//   node tests/web/screenshot.mjs [out.png]    (after make web)
import {serve, launch, open, waitFor, buildDir} from './browser.mjs';

const out = process.argv[2] || 'scripts/screenshots/browser.png';
const server = await serve(buildDir);
const chromium = await launch();
try {
  const page = await open(chromium.browser, server.url + '?watch&seed=3');
  await waitFor(page, 'first-frame', 30000);
  await new Promise((r) => setTimeout(r, 25000));  // the deal and a few turns
  await page.screenshot({path: out});
  console.log('written: ' + out);
} finally {
  await chromium.close();
  await server.close();
}
