// A movement key's button on emberfield's page, focused from the keyboard, holds its key down
// while Enter or Space is held, and lets it go with them: the eye flies, then stops.
import { expectFlightStopped, flyCloser, noErrors, openProgram } from '../page_support.mjs';

export default async function (ctx) {
  const opened = await openProgram(ctx, 'emberfield');
  const { page } = opened;
  await page.focus('#keys button[data-key="W"]');
  for (const key of ['Space', 'Enter']) {
    const base = await flyCloser(ctx, page, () => page.keyboard.down(key),
      () => page.keyboard.up(key));
    await expectFlightStopped(page, base, `${key} held on the W button and let go`);
  }
  noErrors(opened);
}
