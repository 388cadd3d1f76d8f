// A movement key's button on emberfield's page, focused, holds its key down while Enter or Space
// is held on it, and lets it go with them: the eye flies closer to the fires, then stops.
//
// The key is held for three drawn frames from within the page: the camera moves by wall time, and
// a hold timed from outside (a screenshot per check, slow on a loaded machine) could fly the eye
// past the fires before it ends.
import { fireInFlightRegion, isFire, kSomeFire, measure, noErrors, openProgram, waitForFrame,
  waitFrames } from '../page_support.mjs';

const fireBase = async (page) => (await fireInFlightRegion(page)).maxY;

async function holdOnFocusedButton(page, key, frames) {
  await page.evaluate(async (k, n) => {
    const button = document.activeElement;
    const send = (type) => button.dispatchEvent(new KeyboardEvent(type, { key: k, bubbles: true,
                                                                         cancelable: true }));
    const until = window.emberFrameMeter.frames + n;
    send('keydown');
    await new Promise((resolve) => {
      const step = () => (window.emberFrameMeter.frames >= until ? resolve()
                                                                : requestAnimationFrame(step));
      step();
    });
    send('keyup');
  }, key, frames);
}

export default async function (ctx) {
  const opened = await openProgram(ctx, 'emberfield');
  const { page } = opened;
  await waitForFrame(ctx, page, 'the fires', (f) => measure(f, isFire).count >= kSomeFire);
  await page.focus('#keys button[data-key="W"]');
  for (const key of [' ', 'Enter']) {
    const what = `${key === ' ' ? 'Space' : key} held on the W button`;
    const base = await fireBase(page);
    await holdOnFocusedButton(page, key, 3);
    await waitFrames(page, 2);
    const stopped = await fireBase(page);
    await waitFrames(page, 30);
    const later = await fireBase(page);
    // The fires' base drops on screen as the eye comes closer, and stays once the key is let go.
    if (!(stopped >= base + 3)) throw new Error(`${what}: the eye did not move (${base} -> ${stopped})`);
    if (Math.abs(later - stopped) > 6) {
      throw new Error(`${what} and let go: the eye flew on (${base}, ${stopped}, ${later})`);
    }
  }
  if ((await page.evaluate(() => document.activeElement.dataset.key)) !== 'W') {
    throw new Error('the W button lost the focus');
  }
  noErrors(opened);
}
