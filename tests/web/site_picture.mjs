// The README's picture of the web site's index page, taken in Chromium as the tests run it:
//   node site_picture.mjs --site DIR --out FILE.png [--chromium PATH] [--width PIXELS]
// The index shows the programs' own pictures, the burning cloth's video paused half-way through.

import { parseArgs } from 'node:util';
import { launchChromium, serve, siteFile } from './chromium.mjs';

const { values: args } = parseArgs({
  options: {
    chromium: { type: 'string', default: '/usr/bin/chromium' },
    site: { type: 'string' },
    out: { type: 'string' },
    width: { type: 'string', default: '1100' },
  },
});
if (!args.site || !args.out || !args.out.endsWith('.png')) {
  console.error('usage: site_picture.mjs --site DIR --out FILE.png [--chromium PATH] [--width N]');
  process.exit(2);
}

const server = await serve((path) => siteFile(args.site, path));
const chromium = await launchChromium(args.chromium);
try {
  const page = await chromium.browser.newPage();
  await page.setViewport({ width: Number(args.width), height: 800, deviceScaleFactor: 1 });
  await page.goto(server.origin + '/', { waitUntil: 'networkidle0' });
  await page.evaluate(() => Promise.all([
    ...[...document.images].map((image) => image.decode()),
    // Played up to half-way and paused there: the test server takes no byte ranges, so the video
    // cannot seek.
    ...[...document.querySelectorAll('video')].map((video) => new Promise((resolve) => {
      const stop = () => {
        if (video.currentTime < video.duration / 2) return;
        video.removeEventListener('timeupdate', stop);
        video.pause();
        requestAnimationFrame(() => requestAnimationFrame(resolve));
      };
      video.addEventListener('timeupdate', stop);
    })),
  ]));
  await page.screenshot({ path: args.out, fullPage: true });
  console.log(`wrote ${args.out}`);
} finally {
  await chromium.close();
  server.close();
}
