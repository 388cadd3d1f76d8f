// Each program's full-screen button (clicked, or Enter while it has the focus) shows the canvas
// alone on the screen at its own aspect, and the program draws on. Esc leaves the full screen and
// does nothing else: the program runs on. Leaving it any other way (the browser's own controls)
// leaves the page as it was. On a phone held sideways, a tap on the button makes the canvas fill
// the screen's height.
import { noErrors, openProgram, waitFrames } from '../page_support.mjs';

const where = (page) => page.evaluate(() => {
  const r = document.getElementById('canvas').getBoundingClientRect();
  return {
    box: [r.left, r.top, r.width, r.height].map(Math.round).join(' '),
    full: document.fullscreenElement?.id ?? null, scroll: scrollY,
    state: document.body.dataset.state, screen: [innerWidth, innerHeight],
  };
});

// The letterboxed picture: the canvas's own aspect, as large as the screen allows.
async function expectFullScreen(page, what) {
  await page.waitForFunction(() => document.fullscreenElement != null, { timeout: 0 });
  const { full, screen } = await where(page);
  const fit = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { fit: getComputedStyle(c).objectFit, width: c.clientWidth, height: c.clientHeight,
             aspect: c.width / c.height };
  });
  if (full !== 'canvas' || fit.fit !== 'contain') {
    throw new Error(`${what}: ${full} full screen, object-fit ${fit.fit}`);
  }
  if (fit.width !== screen[0] || fit.height !== screen[1]) {
    throw new Error(`${what}: the canvas is ${fit.width} x ${fit.height} on a ${screen} screen`);
  }
  await waitFrames(page, 5);
  return Math.min(screen[0], screen[1] * fit.aspect) / fit.aspect;
}

async function expectLeft(page, before, what) {
  // Or the program ended, which would stop it drawing.
  await page.waitForFunction(() => document.fullscreenElement == null ||
                             document.body.dataset.state !== 'running', { timeout: 0 });
  if (await page.evaluate(() => document.fullscreenElement != null)) {
    throw new Error(`${what}: still full screen, the program ${(await where(page)).state}`);
  }
  await waitFrames(page, 5);
  const after = await where(page);
  if (after.state !== 'running') throw new Error(`${what}: the program is ${after.state}`);
  if (after.box !== before.box || after.scroll !== before.scroll) {
    throw new Error(`${what}: the canvas at ${after.box} (scroll ${after.scroll}), not at ` +
                    `${before.box} (scroll ${before.scroll})`);
  }
}

export default async function (ctx) {
  for (const name of ['emberloom', 'emberfield']) {
    const opened = await openProgram(ctx, name);
    const { page } = opened;
    await waitFrames(page, 5);
    const before = await where(page);

    await page.click('#fullscreen');
    await expectFullScreen(page, `${name}, the button clicked`);
    await page.keyboard.press('Escape');
    await expectLeft(page, before, `${name}, Esc`);

    await page.focus('#fullscreen');
    await page.keyboard.press('Enter');
    await expectFullScreen(page, `${name}, Enter on the button`);
    await page.evaluate(() => document.exitFullscreen());
    await expectLeft(page, before, `${name}, left by the browser`);
    noErrors(opened);
    await page.close();
  }

  const phone = { width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
  for (const name of ['emberloom', 'emberfield']) {
    const opened = await openProgram(ctx, name, { viewport: phone });
    const { page } = opened;
    await page.tap('#fullscreen');
    const height = await expectFullScreen(page, `${name} on a phone`);
    if (Math.round(height) !== phone.height) {
      throw new Error(`${name} on a phone: the picture is ${height} pixels high, not the screen's`);
    }
    noErrors(opened);
    await page.close();
  }
}
