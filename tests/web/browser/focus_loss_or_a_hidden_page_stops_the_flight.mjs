// The window losing the keyboard, and the page hidden (another tab, a minimised window): either
// way a key held then never comes up, so the flight must stop by itself. A hidden page draws
// nothing, so the flight is judged once it shows again.
//
// W is pressed, and the page left, from within the page, as the window's keyboard would send it:
// the camera moves by wall time, and the page is left in the frame that shows the eye closer.
import { expectFlightStopped, flyCloser, noErrors, openProgram } from '../page_support.mjs';

function sendW(type) {
  const event = new KeyboardEvent(type, { key: 'w', bubbles: true, cancelable: true });
  Object.defineProperty(event, 'keyCode', { value: 87 });
  Object.defineProperty(event, 'which', { value: 87 });
  window.dispatchEvent(event);
}

function setHidden(hidden) {
  Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
  Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible',
                                                       configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}

const ways = {
  blur: { leave: () => window.dispatchEvent(new FocusEvent('blur')) },
  hidden: { leave: () => setHidden(true), back: () => setHidden(false) },
};

export default async function (ctx) {
  for (const [way, { leave, back }] of Object.entries(ways)) {
    const opened = await openProgram(ctx, 'emberfield');
    const { page } = opened;
    await page.evaluate(`window.sendW = ${sendW}; window.setHidden = ${setHidden};`);
    // W held brings the eye closer, about 13 units a second: the fires' base drops on screen.
    const base = await flyCloser(ctx, page, { pressInPage: () => window.sendW('keydown'),
                                              releaseInPage: leave });
    if (back) await page.evaluate(back);
    await expectFlightStopped(page, base, `${way} with W held`);
    await page.evaluate(() => window.sendW('keyup'));
    noErrors(opened);
    await page.close();
  }
}
