// The index, with every picture shown and the burning cloth's video played once through and
// started again, has fetched 400 KB at most (headers included, and what the browser fetches beside
// the page: the service worker's script, the manifest and the icons), and fetches nothing more as
// the video goes on. (What the service worker then keeps for a visit without the network comes
// after, once.)
import { countTransfers, fetchWhatTheBrowserMay, noErrors, openPage, waitBrowserFrames }
  from '../page_support.mjs';

const kBudget = 400 * 1000;

export default async function (ctx) {
  let transfers;
  const opened = await openPage(ctx, '/', {
    beforeLoad: async (page) => {
      transfers = await countTransfers(page);
      // A video that loops seeks back to its start.
      await page.evaluateOnNewDocument(() => {
        window.emberVideoLoops = 0;
        document.addEventListener('seeked', () => window.emberVideoLoops++, true);
      });
    },
  });
  const { page } = opened;
  const shown = () => page.evaluate(() =>
    [...document.images].every((image) => image.complete && image.naturalWidth > 0) &&
    [...document.querySelectorAll('video')].every((video) => !video.paused) &&
    window.emberVideoLoops >= document.querySelectorAll('video').length);
  while (!(await shown()) || transfers.pending() > 0) await waitBrowserFrames(page, 10);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await fetchWhatTheBrowserMay(page, transfers);
  while (transfers.pending() > 0) await waitBrowserFrames(page, 1);
  const videos = await page.evaluate(() => document.querySelectorAll('video').length);
  if (videos !== 1) throw new Error(`${videos} videos on the index, not the burning cloth's one`);

  const fetched = transfers.total();
  const list = transfers.finished.map((r) => `${r.url} ${r.bytes}`).join('\n  ');
  console.log(`the index fetched ${fetched} bytes:\n  ${list}`);
  if (fetched > kBudget) throw new Error(`the index fetched ${fetched} bytes, over ${kBudget}`);
  const before = transfers.finished.length;
  // A second time through: the video plays from what it has.
  const loops = await page.evaluate(() => window.emberVideoLoops);
  while (await page.evaluate((n) => window.emberVideoLoops <= n, loops)) {
    await waitBrowserFrames(page, 10);
  }
  if (transfers.finished.length !== before || transfers.pending() > 0) {
    throw new Error('the index fetched more as its video looped');
  }
  noErrors(opened);
}
