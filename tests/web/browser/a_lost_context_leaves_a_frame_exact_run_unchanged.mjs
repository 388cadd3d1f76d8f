// The simulation never stops being valid while the WebGL context is lost: a frame-exact run that
// loses its context in the middle, and gets it back, draws the same frames as one that does not.
import { framesDrawn, noErrors, openPage, waitBrowserFrames } from '../page_support.mjs';
import { loseContext, restoreContext } from '../lost_context.mjs';

const kRun = '/plainloom.html?first=1&last=90&keys=30:s,60:s';

async function run(ctx, lossAtFrame) {
  const opened = await openPage(ctx, kRun);
  const { page } = opened;
  if (lossAtFrame) {
    await page.waitForFunction((n) => window.emberFrameMeter.frames >= n,
      { timeout: 0, polling: 'raf' }, lossAtFrame);
    await loseContext(page);
    const lostAt = await framesDrawn(page);
    await waitBrowserFrames(page, 20);
    if ((await framesDrawn(page)) !== lostAt) throw new Error('frames drawn without a context');
    await restoreContext(page);
  }
  await page.waitForFunction(() => window.emberRecording && emberRecording.state !== 'running',
    { timeout: 0, polling: 'raf' });
  const r = await page.evaluate(() => ({ state: emberRecording.state, error: emberRecording.error,
                                         digests: emberRecording.digests }));
  if (r.state !== 'done') throw new Error(`the run ${r.state}: ${r.error}`);
  noErrors(opened);
  await page.close();
  return r.digests;
}

export default async function (ctx) {
  const plain = await run(ctx, 0);
  const lost = await run(ctx, 45);
  const frames = Object.keys(plain).map(Number).sort((a, b) => a - b);
  if (frames.length !== 90) throw new Error(`${frames.length} digests`);
  const differ = frames.filter((f) => lost[f] !== plain[f]);
  if (differ.length) throw new Error(`frames ${differ.join(', ')} differ after a lost context`);
}
