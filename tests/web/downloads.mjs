// The files a page downloads, as the browser saves them: the downloads of every page of the
// browser go to `folder`, and `next(count)` waits for that many more to complete and gives each
// as { name (the name the page gave it), text }.

import { readFileSync } from 'node:fs';
import { join } from 'node:path';

export async function catchDownloads(browser, folder) {
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior',
    { behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true });
  const names = new Map();
  const done = [];
  let wake = () => {};
  session.on('Browser.downloadWillBegin', ({ guid, suggestedFilename }) => {
    names.set(guid, suggestedFilename);
  });
  session.on('Browser.downloadProgress', ({ guid, state }) => {
    if (state === 'completed' || state === 'canceled') {
      done.push({ guid, state });
      wake();
    }
  });
  let taken = 0;
  return {
    async next(count) {
      while (done.length < taken + count) await new Promise((resolve) => { wake = resolve; });
      const files = done.slice(taken, taken + count);
      taken += count;
      return files.map(({ guid, state }) => {
        if (state !== 'completed') throw new Error(`the download of ${names.get(guid)} was ${state}`);
        return { name: names.get(guid), text: readFileSync(join(folder, guid), 'utf8') };
      });
    },
  };
}
