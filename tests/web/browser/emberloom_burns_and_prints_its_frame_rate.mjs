// emberloom: the whole cloth blue, then fire at its top right corner; the frame-rate line goes to
// the console and under the canvas.
import {
  coverage, isClothBlue, isFire, kWholeCloth, measure, noErrors, openProgram, waitForFrame,
  waitInPage, windowSize,
} from '../page_support.mjs';

export default async function (ctx) {
  const opened = await openProgram(ctx, 'emberloom');
  const { page } = opened;
  const size = await page.$eval('#canvas', (c) => [c.width, c.height].join('x'));
  if (size !== windowSize('emberloom')) throw new Error(`canvas ${size}`);
  await waitForFrame(ctx, page, 'the whole cloth, blue', (f) =>
    coverage(f, isClothBlue, kWholeCloth) >= 0.85);
  await waitForFrame(ctx, page, 'fire at the top right corner', (f) => {
    const fire = measure(f, isFire);
    return fire.count >= 30 && fire.minX >= 260 && fire.maxY <= 220;
  });
  // The line comes once a second, whatever the rate: the wait allows for 1000 frames a second.
  await waitInPage(page, 'frame-rate line', () => document.querySelector('#fps').textContent !== '',
    1000);
  const shown = Number(await page.$eval('#fps', (o) => o.textContent));
  if (!(shown > 0) || !opened.log.some((line) => Number(line) > 0)) {
    throw new Error(`frame rate: shown ${shown}, console ${opened.log.slice(-3)}`);
  }
  noErrors(opened);
}
