// The window losing the keyboard, and the page hidden (another tab, a minimised window): either
// way a key held then never comes up, so the flight must stop by itself. A hidden page draws
// nothing, so the flight is judged once it shows again.
import { expectFlightStopped, flyCloser, noErrors, openProgram } from '../page_support.mjs';

function setHidden(hidden) {
  Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
  Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible',
                                                       configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}

const ways = {
  blur: { leave: () => window.dispatchEvent(new FocusEvent('blur')) },
  hidden: { leave: setHidden, leaveArg: true, back: setHidden, backArg: false },
};

export default async function (ctx) {
  for (const [way, { leave, leaveArg, back, backArg }] of Object.entries(ways)) {
    const opened = await openProgram(ctx, 'emberfield');
    const { page } = opened;
    // W held brings the eye closer, about 13 units a second: the fires' base drops on screen.
    const base = await flyCloser(ctx, page, () => page.keyboard.down('w'),
      () => page.evaluate(leave, leaveArg));
    if (back) await page.evaluate(back, backArg);
    await expectFlightStopped(page, base, `${way} with W held`);
    await page.keyboard.up('w');
    noErrors(opened);
    await page.close();
  }
}
