// The S button on plainloom's page does what the S key does.
import {
  coverage, isClothBlue, isSpringRed, kLeftOfCloth, noErrors, openProgram, waitForFrame,
} from '../page_support.mjs';

export default async function (ctx) {
  const opened = await openProgram(ctx, 'plainloom');
  const { page } = opened;
  await waitForFrame(ctx, page, 'the surface', (f) => coverage(f, isClothBlue, kLeftOfCloth) >= 0.6);
  await page.click('#keys button[data-key="S"]');
  await waitForFrame(ctx, page, 'the springs after the S button', (f) =>
    coverage(f, isSpringRed, kLeftOfCloth) >= 0.08);
  noErrors(opened);
}
