// A click locks the pointer; 100 pixels right turn the view, 100 back turn it back.
import { expectTurnAndBack, noErrors, openProgram, waitInPage } from '../page_support.mjs';

export default async function (ctx) {
  const opened = await openProgram(ctx, 'emberfield');
  const { page } = opened;
  const box = await (await page.$('#canvas')).boundingBox();
  const x = box.x + 300;
  const y = box.y + 300;
  await page.mouse.move(x, y);
  await page.mouse.click(x, y);
  await waitInPage(page, 'pointer lock', () => document.pointerLockElement !== null);
  // The pointer from x0 to x1 in ten steps; under the lock only the movement counts.
  const sweep = async (x0, x1) => {
    for (let i = 1; i <= 10; i++) await page.mouse.move(x0 + ((x1 - x0) * i) / 10, y);
  };
  await expectTurnAndBack(ctx, page, () => sweep(x, x + 100), () => sweep(x + 100, x));
  noErrors(opened);
}
