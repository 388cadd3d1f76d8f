// The W button flies while it is held, and the flight stops when it is let go.
import { expectFlightStopped, flyCloser, noErrors, openProgram } from '../page_support.mjs';

export default async function (ctx) {
  const opened = await openProgram(ctx, 'emberfield');
  const { page } = opened;
  const button = await (await page.$('#keys button[data-key="W"]')).boundingBox();
  await page.mouse.move(button.x + button.width / 2, button.y + button.height / 2);
  const base = await flyCloser(ctx, page, { press: () => page.mouse.down(),
                                            release: () => page.mouse.up() });
  await expectFlightStopped(page, base, 'the W button held and let go');
  noErrors(opened);
}
