// Layout 7, the top row cut right across: the lower part of the cloth falls.
import {
  coverage, isClothBlue, kBelowHangingCloth, kWholeCloth, measure, noErrors, openProgram,
  waitForFrame,
} from '../page_support.mjs';

export default async function (ctx) {
  const opened = await openProgram(ctx, 'emberloom');
  const { page } = opened;
  await waitForFrame(ctx, page, 'the whole cloth', (f) =>
    coverage(f, isClothBlue, kWholeCloth) >= 0.85);
  await page.keyboard.press('7');
  await waitForFrame(ctx, page, 'the cloth cut in two', (f) =>
    coverage(f, isClothBlue, [150, 300, 340, 380]) < 0.02 &&
    coverage(f, isClothBlue, [150, 140, 320, 220]) >= 0.85 &&
    measure(f, isClothBlue, kBelowHangingCloth).count >= 1000);
  noErrors(opened);
}
