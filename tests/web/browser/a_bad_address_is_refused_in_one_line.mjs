// An address with a bad, empty, unknown or repeated option: the page says why in one line, with a
// link to the page without the options, and nothing else happens: no page error, no program
// started. The link starts the program.
import { framesDrawn, noErrors, openPage, waitBrowserFrames } from '../page_support.mjs';

const kOptions = 'the options are first, last, frame, every, fps and keys';
const refusals = [
  ['unknown=1', `unknown option 'unknown' (${kOptions})`],
  ['frame=5&frame=6', "option 'frame' is given twice"],
  ['last=0', "last needs a whole number from 1, not '0'"],
  ['keys=1:zz', "key script entry '1:zz': expected a key, KEY+, KEY- or mouse=DX/DY after the frame"],
  ['keys=', "keys needs a key script, not ''"],
  ['utm_source=x&Frame=5', `unknown option 'Frame' (${kOptions})`],
];

export default async function (ctx) {
  for (const [query, error] of refusals) {
    const opened = await openPage(ctx, `/plainloom.html?${query}`);
    const { page } = opened;
    await page.waitForSelector('body[data-recording="failed"]');
    await waitBrowserFrames(page, 10);
    const shown = await page.evaluate(() => {
      const link = document.querySelector('#status a');
      return { state: document.body.dataset.state, status: document.getElementById('status').textContent,
               error: emberRecording.error, link: link && link.getAttribute('href') };
    });
    if (shown.error !== error) throw new Error(`${query}: "${shown.error}", not "${error}"`);
    if (shown.state !== 'ended' || !shown.status.includes(error) || shown.link !== 'plainloom.html') {
      throw new Error(`${query}: ${JSON.stringify(shown)}`);
    }
    if ((await framesDrawn(page)) !== 0) throw new Error(`${query}: the program drew frames`);
    noErrors(opened);
    if (query === refusals[0][0]) {
      await Promise.all([page.waitForNavigation(), page.click('#status a')]);
      await page.waitForSelector('body[data-state="running"]');
      if (new URL(page.url()).search !== '') throw new Error(`the link went to ${page.url()}`);
      noErrors(opened);
    }
    await page.close();
  }
}
