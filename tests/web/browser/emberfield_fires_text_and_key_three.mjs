// emberfield at start: its fires and the frame-rate text; key 3 lights the big fire.
import {
  isFire, isGrey, kBigFire, kFrameRateText, kKeyThreeFire, kSomeFire, measure, noErrors,
  openProgram, waitForFrame, windowSize,
} from '../page_support.mjs';

export default async function (ctx) {
  const opened = await openProgram(ctx, 'emberfield');
  const { page } = opened;
  const size = await page.$eval('#canvas', (c) => [c.width, c.height].join('x'));
  if (size !== windowSize('emberfield')) throw new Error(`canvas ${size}`);
  await waitForFrame(ctx, page, 'the start-up fires', (f) =>
    measure(f, isFire, kBigFire).count >= kSomeFire);
  await waitForFrame(ctx, page, 'the frame-rate text', (f) =>
    measure(f, isGrey, kFrameRateText).count >= 50);
  await page.keyboard.press('3');
  await waitForFrame(ctx, page, 'the big fire of key 3', (f) =>
    measure(f, isFire, kKeyThreeFire).count >= kSomeFire);
  noErrors(opened);
}
