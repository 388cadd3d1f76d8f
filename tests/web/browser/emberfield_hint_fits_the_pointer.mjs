// emberfield's status line tells how to look around with the pointer at hand: a click for the
// mouse, and a drag on a touch screen, where there is no pointer to capture.
import { noErrors, openProgram } from '../page_support.mjs';

export default async function (ctx) {
  const cases = [
    { touch: false, says: /Click the picture/, never: /Drag/ },
    { touch: true, says: /Drag on the picture/, never: /Click|Esc/ },
  ];
  for (const { touch, says, never } of cases) {
    const opened = await openProgram(ctx, 'emberfield', {
      viewport: { width: 390, height: 844, deviceScaleFactor: 1, isMobile: touch, hasTouch: touch },
    });
    const status = await opened.page.$eval('#status', (s) => s.textContent);
    if (!says.test(status) || never.test(status)) {
      throw new Error(`${touch ? 'touch' : 'mouse'}: the status says '${status}'`);
    }
    noErrors(opened);
    await opened.page.close();
  }
}
