// A key script that ends the program before its last frame fails the run, and the page says so
// and why, rather than that the program has ended; a link starts the program without options.
import { noErrors, openPage, waitBrowserFrames } from '../page_support.mjs';

export default async function (ctx) {
  const opened = await openPage(ctx, '/plainloom.html?frame=30&keys=5:esc');
  const { page } = opened;
  await page.waitForSelector('body[data-recording="failed"]');
  await waitBrowserFrames(page, 10);
  const shown = await page.evaluate(() => ({
    error: emberRecording.error, state: document.body.dataset.state,
    status: document.getElementById('status').textContent,
    link: document.querySelector('#status a')?.getAttribute('href'),
  }));
  const error = 'the program ended (status 0) before frame 30';
  if (shown.error !== error || shown.state !== 'ended' || shown.link !== 'plainloom.html' ||
      !shown.status.startsWith(`Frame-exact run failed: ${error}.`)) {
    throw new Error(JSON.stringify(shown));
  }
  noErrors(opened);
}
