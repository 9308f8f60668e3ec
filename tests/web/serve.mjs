// Serves the browser build to play it locally: node tests/web/serve.mjs [folder] [port]
import {serve, buildDir} from './browser.mjs';

const folder = process.argv[2] || buildDir;
const port = Number(process.argv[3] || 8101);
const {url} = await serve(folder, port);
console.log(`Lumora at ${url} (Ctrl+C stops)`);
