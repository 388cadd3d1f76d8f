// Each program page's Save picture button, pressed by the mouse, the keyboard (Tab to it, then
// Enter) or a touch, offers a PNG of the frame on the screen at the canvas's own size, named for
// the program and the frame: its pixels are that frame's as the program read them back with
// glReadPixels (a frame-exact run keeps every frame's digest). A click or a tap leaves the focus on
// the canvas, so the program keeps its keys.
import { captureDownloads } from '../downloads.mjs';
import { noErrors, openPage, waitFrames, waitInPage, windowSize } from '../page_support.mjs';

const kWays = [
  { program: 'emberfield', how: 'mouse', press: (page) => page.click('#save-picture') },
  { program: 'emberloom', how: 'keyboard', press: async (page) => {
    for (const expected of ['fullscreen', 'save-picture']) {
      await page.keyboard.press('Tab');
      const now = await page.evaluate(() => document.activeElement.id);
      if (now !== expected) throw new Error(`Tab went to #${now}, not #${expected}`);
    }
    await page.keyboard.press('Enter');
  } },
  { program: 'plainloom', how: 'touch', touch: true, press: (page) => page.tap('#save-picture') },
];

// In the page: the SHA-256 of a PNG's pixels as RGB rows bottom-up, as a frame-exact run takes
// the digest of each frame, and the picture's size.
function pngDigestInPage(base64) {
  return (async () => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const { width, height } = image;
    const context = new OffscreenCanvas(width, height).getContext('2d');
    context.drawImage(image, 0, 0);
    const rgba = context.getImageData(0, 0, width, height).data;
    const rgb = new Uint8Array(width * height * 3);
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const from = ((height - 1 - y) * width + x) * 4;
        rgb.set(rgba.subarray(from, from + 3), (y * width + x) * 3);
      }
    }
    const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', rgb));
    const hex = Array.from(hash, (b) => b.toString(16).padStart(2, '0')).join('');
    return { size: `${width}x${height}`, digest: hex };
  })();
}

export default async function (ctx) {
  const downloads = await captureDownloads(ctx.browser);
  try {
    for (const { program, how, touch, press } of kWays) {
      const what = `${program}'s picture by ${how}`;
      // Every frame chosen, and far more of them than the check lasts.
      const opened = await openPage(ctx, `/${program}.html?first=1&last=100000`, { touch });
      const { page } = opened;
      await page.waitForSelector('body[data-state="running"]', { timeout: 0 });
      await page.focus('#canvas');
      await waitFrames(page, 10);
      await press(page);
      const { name, bytes } = await downloads.next(page, what);

      const named = new RegExp(`^${program}-frame-([0-9]+)\\.png$`).exec(name ?? '');
      if (!named) throw new Error(`${what}: named '${name}'`);
      const frame = Number(named[1]);
      if (!bytes.subarray(0, 8).equals(Buffer.from('\x89PNG\r\n\x1a\n', 'latin1'))) {
        throw new Error(`${what}: ${name} is not a PNG`);
      }
      const png = await page.evaluate(pngDigestInPage, bytes.toString('base64'));
      if (png.size !== windowSize(program)) throw new Error(`${what}: ${png.size} pixels`);
      await waitInPage(page, `the digest of frame ${frame}`,
        `() => window.emberRecording.digests[${frame}] != null`);
      const drawn = await page.evaluate((n) => window.emberRecording.digests[n], frame);
      if (png.digest !== drawn) {
        throw new Error(`${what}: ${name}'s pixels are not frame ${frame}'s`);
      }

      const focused = await page.evaluate(() => document.activeElement.id);
      const expected = how === 'keyboard' ? 'save-picture' : 'canvas';
      if (focused !== expected) throw new Error(`${what}: the focus went to #${focused}`);
      noErrors(opened);
      await page.close();
    }
  } finally {
    await downloads.close();
  }
}
