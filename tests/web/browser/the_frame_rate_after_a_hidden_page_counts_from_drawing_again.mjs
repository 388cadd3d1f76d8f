// A hidden page draws nothing; the first frame-rate figure after it shows again must count the
// frames drawn since then, not average the hidden time in. The figure is held against the rate
// the page measures itself over the same frames: its frame meter and its clock, from the moment
// the page shows to the figure.
import { framesDrawn, noErrors, openProgram, waitBrowserFrames, waitInPage } from '../page_support.mjs';

function setHidden(hidden) {
  Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
  Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible',
                                                       configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}

export default async function (ctx) {
  const opened = await openProgram(ctx, 'plainloom');
  const { page } = opened;
  // Every figure, with the frames drawn and the time when it came.
  await page.evaluate(() => {
    window.figures = [];
    new MutationObserver(() => window.figures.push({
      figure: Number(document.getElementById('fps').textContent),
      frames: window.emberFrameMeter.frames, at: performance.now(),
    })).observe(document.getElementById('fps'), { childList: true, characterData: true,
                                                  subtree: true });
  });
  // A figure comes once a second, whatever the rate: the wait allows for 1000 frames a second.
  await waitInPage(page, 'a figure', () => window.figures.length >= 1, 1000);

  // Hidden for 180 of the browser's frames (3 s at 60 Hz): the program draws none of them.
  await page.evaluate(setHidden, true);
  const hiddenAt = await framesDrawn(page);
  await waitBrowserFrames(page, 180);
  const drawnHidden = (await framesDrawn(page)) - hiddenAt;
  if (drawnHidden > 1) throw new Error(`${drawnHidden} frames drawn while hidden`);

  await page.evaluate(() => { window.figures = []; });
  await page.evaluate(setHidden, false);
  const shown = await page.evaluate(() => ({ frames: window.emberFrameMeter.frames,
                                             at: performance.now() }));
  await waitInPage(page, 'a figure after the page showed', () => window.figures.length >= 1, 1000);
  const first = await page.evaluate(() => window.figures[0]);
  const drawn = ((first.frames - shown.frames) * 1000) / (first.at - shown.at);
  console.log(`    first figure ${first.figure.toFixed(1)}, drawn ${drawn.toFixed(1)} frames a second`);
  if (!(Math.abs(first.figure / drawn - 1) <= 0.25)) {
    throw new Error(`the first figure after the page showed is ${first.figure}, ` +
                    `while ${drawn.toFixed(1)} frames a second were drawn`);
  }
  noErrors(opened);
}
