// plainloom: the surface, no fire however long it runs, and S shows the springs as red lines.
import {
  coverage, isClothBlue, isFire, isSpringRed, kLeftOfCloth, measure, noErrors, openProgram, frame,
  waitForFrame, waitFrames,
} from '../page_support.mjs';

export default async function (ctx) {
  const opened = await openProgram(ctx, 'plainloom');
  const { page } = opened;
  await waitForFrame(ctx, page, 'the surface', (f) =>
    coverage(f, isClothBlue, kLeftOfCloth) >= 0.6 &&
    coverage(f, isSpringRed, kLeftOfCloth) <= 0.02);
  // emberloom's fire shows within its first 60 frames.
  await waitFrames(page, 60);
  if (measure(await frame(page), isFire).count !== 0) throw new Error('plainloom burns');
  await page.keyboard.press('s');
  await waitForFrame(ctx, page, 'the springs as red lines', (f) =>
    coverage(f, isSpringRed, kLeftOfCloth) >= 0.08 &&
    coverage(f, isClothBlue, kLeftOfCloth) <= 0.02);
  noErrors(opened);
}
