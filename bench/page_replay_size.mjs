// The size of a live emberfield run kept by its page (web/recorder/page_replay.h), flown forward
// and looked around with the mouse all the time, in Debian's Chromium, headless with software
// WebGL:
//
//   node page_replay_size.mjs [--chromium PATH] --site DIR [--seconds N]
//
// The page's pointer is locked by a click, W is held, and the mouse moves a few pixels on every
// frame the program draws, around a slow circle, for N seconds (default 60) of the page's run.
// One line: the frames drawn, the replay's file as Save replay writes it, and its link as Copy
// link makes it (its length in characters, which is its size in bytes).

import { parseArgs } from 'node:util';
import { kViewport, launchChromium, serve, siteFile } from '../tests/web/chromium.mjs';

const { values: args } = parseArgs({
  options: {
    chromium: { type: 'string', default: '/usr/bin/chromium' },
    site: { type: 'string' },
    seconds: { type: 'string', default: '60' },
  },
});
if (!args.site || !(Number(args.seconds) > 0)) {
  console.error('usage: page_replay_size.mjs [--chromium PATH] --site DIR [--seconds N]');
  process.exit(2);
}

const server = await serve((path) => siteFile(args.site, path));
const chromium = await launchChromium(args.chromium);
try {
  const page = await chromium.browser.newPage();
  await page.setViewport(kViewport);
  await page.goto(`${server.origin}/emberfield.html`, { waitUntil: 'load' });
  await page.waitForSelector('body[data-state="running"]', { timeout: 120000 });
  const box = await (await page.$('#canvas')).boundingBox();
  const cx = box.x + 300;
  const cy = box.y + 300;
  await page.mouse.click(cx, cy);
  await page.waitForFunction(() => document.pointerLockElement !== null);
  await page.keyboard.down('w');
  const end = Date.now() + Number(args.seconds) * 1000;
  for (let step = 0; Date.now() < end; step++) {
    const angle = step / 50;
    await page.mouse.move(cx + 40 * Math.cos(angle), cy + 40 * Math.sin(angle));
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  }
  await page.keyboard.up('w');
  const [frames, fileBytes, linkCharacters] = await page.evaluate(async () => {
    const bytes = await Module.replayBytes();
    return [window.emberFrameMeter.frames, bytes.length, Module.replayLink(bytes).length];
  });
  console.log(`emberfield, ${args.seconds} s flown and looked around: ${frames} frames, ` +
              `replay ${fileBytes} bytes, link ${linkCharacters} characters ` +
              `(${(linkCharacters / 1024).toFixed(1)} KiB)`);
} finally {
  await chromium.close();
  server.close();
}
