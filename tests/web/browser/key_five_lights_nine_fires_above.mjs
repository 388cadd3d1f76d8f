// As on the desktop: the nine fires of key 5 burn about ten units up, out of the start view. Look
// up about 40 degrees (the pointer 750 pixels up, under the lock): the fires at the origin leave
// the view, and after keys 3 and 5 the nine fires fill it.
import {
  isFire, kSomeFire, measure, noErrors, openProgram, waitForFrame, waitInPage,
} from '../page_support.mjs';

export default async function (ctx) {
  const opened = await openProgram(ctx, 'emberfield');
  const { page } = opened;
  await waitForFrame(ctx, page, 'the start-up fires', (f) => measure(f, isFire).count >= kSomeFire);
  const box = await (await page.$('#canvas')).boundingBox();
  const x = box.x + 500;
  const bottom = box.y + 760;
  await page.mouse.click(x, bottom);
  await waitInPage(page, 'pointer lock', () => document.pointerLockElement !== null);
  for (let i = 1; i <= 30; i++) await page.mouse.move(x, bottom - 25 * i);
  await waitForFrame(ctx, page, 'no fire in view, looking up', (f) =>
    measure(f, isFire).count === 0);
  await page.keyboard.press('3');
  await page.keyboard.press('5');
  await waitForFrame(ctx, page, 'the nine fires of key 5', (f) =>
    measure(f, isFire).count >= 3 * kSomeFire);
  noErrors(opened);
}
