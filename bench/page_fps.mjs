// Frames per second of one program page in Debian's Chromium, headless with software WebGL and
// the browser's own frame pacing (no flag lifts its display-rate limit), for scripts/fps-web.sh:
//
//   node page_fps.mjs --chromium PATH --site DIR --page PROGRAM[?QUERY] --seconds N
//
// The page's frame meter (web/recorder/) counts the frames the program draws and the time its
// display callbacks take: the program's WebAssembly and the WebGL calls it makes, which Chromium
// only queues for its GPU process. After two seconds of warming up it takes N one-second figures
// and prints one line: the median fps, the figures, and per frame the milliseconds in the display
// callback and outside it (the browser, its GPU process and software WebGL, and waiting for the
// display).

import { parseArgs } from 'node:util';
// The server and Chromium as the browser tests set them up (puppeteer-core as they pin it).
import { launchChromium, serve, siteFile } from '../tests/web/chromium.mjs';

const { values: args } = parseArgs({
  options: {
    chromium: { type: 'string', default: '/usr/bin/chromium' },
    site: { type: 'string' },
    page: { type: 'string' },
    seconds: { type: 'string', default: '10' },
  },
});
const seconds = Number(args.seconds);

const server = await serve((path) => siteFile(args.site, path));
const chromium = await launchChromium(args.chromium);
const browser = chromium.browser;
let status = 0;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 1100, deviceScaleFactor: 1 });
  const [program, query] = args.page.split('?');
  await page.goto(`${server.origin}/${program}.html${query ? '?' + query : ''}`,
    { waitUntil: 'load' });
  await page.waitForSelector('body[data-state="running"]', { timeout: 60000 });
  const samples = await page.evaluate(async (n) => {
    const meter = window.emberFrameMeter;
    const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    await sleep(2000);
    const taken = [];
    let last = { frames: meter.frames, displayMs: meter.displayMs, at: performance.now() };
    for (let i = 0; i < n; i++) {
      await sleep(1000);
      const now = { frames: meter.frames, displayMs: meter.displayMs, at: performance.now() };
      taken.push({ frames: now.frames - last.frames, displayMs: now.displayMs - last.displayMs,
        ms: now.at - last.at });
      last = now;
    }
    return taken;
  }, seconds);
  const rates = samples.map((s) => (s.frames * 1000) / s.ms);
  const sorted = [...rates].sort((a, b) => a - b);
  const median = sorted[Math.floor((sorted.length - 1) / 2)];
  const frames = samples.reduce((n, s) => n + s.frames, 0);
  const display = samples.reduce((t, s) => t + s.displayMs, 0) / Math.max(frames, 1);
  const total = samples.reduce((t, s) => t + s.ms, 0) / Math.max(frames, 1);
  console.log(`median ${median.toFixed(0)} fps  (per second: ${rates.map((r) => r.toFixed(0)).join(' ')});` +
    ` per frame ${display.toFixed(2)} ms in the display callback, ${(total - display).toFixed(2)} ms outside`);
} catch (error) {
  console.error(`page_fps: ${args.page}: ${error.message}`);
  status = 1;
} finally {
  await chromium.close();
  server.close();
}
process.exit(status);
