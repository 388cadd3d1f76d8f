// Without pointer lock (a touch screen), a one-finger drag turns the view as the mouse does.
import { expectTurnAndBack, noErrors, openProgram } from '../page_support.mjs';

export default async function (ctx) {
  const opened = await openProgram(ctx, 'emberfield', { touch: true });
  const { page } = opened;
  const box = await (await page.$('#canvas')).boundingBox();
  const x = box.x + 300;
  const y = box.y + 300;
  const drag = async (x0, x1) => {
    await page.touchscreen.touchStart(x0, y);
    for (let i = 1; i <= 10; i++) await page.touchscreen.touchMove(x0 + ((x1 - x0) * i) / 10, y);
    await page.touchscreen.touchEnd();
  };
  await expectTurnAndBack(ctx, page, () => drag(x, x + 100), () => drag(x + 100, x));
  noErrors(opened);
}
