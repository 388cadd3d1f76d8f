// The browser may take a page's WebGL context away (a driver reset, a crashed GPU process, too
// many contexts) and give it back. On each page, WEBGL_lose_context does both: while the context
// is lost the status line says the picture is being restored and no frame is drawn; once it is
// back the page says what it said before, frames are drawn again and the picture is the scene's.
import {
  coverage, framesDrawn, isClothBlue, isFire, kLeftOfCloth, kSomeFire, kWholeCloth, measure,
  noErrors, openProgram, waitBrowserFrames, waitForFrame, waitFrames,
} from '../page_support.mjs';
import { loseContext, restoreContext } from '../lost_context.mjs';

// Each scene as it looks for a while after start: the cloth (burning, for emberloom), the fires.
const scenes = {
  emberloom: (f) => measure(f, isClothBlue, kWholeCloth).count >= 5000,
  plainloom: (f) => coverage(f, isClothBlue, kLeftOfCloth) >= 0.6,
  emberfield: (f) => measure(f, isFire).count >= kSomeFire,
};

export default async function (ctx) {
  for (const [name, shown] of Object.entries(scenes)) {
    const opened = await openProgram(ctx, name);
    const { page } = opened;
    await waitForFrame(ctx, page, `${name}'s scene`, shown);
    const before = await page.$eval('#status', (s) => s.textContent);

    await loseContext(page);
    const status = await page.$eval('#status', (s) => [document.body.dataset.state, s.textContent]);
    if (status[0] !== 'restoring' || !/being restored/.test(status[1])) {
      throw new Error(`${name}: status ${status.join(': ')}`);
    }
    const stopped = await framesDrawn(page);
    await waitBrowserFrames(page, 30);
    const drawn = (await framesDrawn(page)) - stopped;
    if (drawn !== 0) throw new Error(`${name}: ${drawn} frames drawn without a context`);

    await restoreContext(page);
    await waitFrames(page, 5);
    const after = await page.$eval('#status', (s) => s.textContent);
    if (after !== before) throw new Error(`${name}: status "${after}", not "${before}"`);
    await waitForFrame(ctx, page, `${name}'s scene after the context came back`, shown, 300);
    noErrors(opened);
    await page.close();
  }
}
