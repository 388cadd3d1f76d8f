// The files that pages of a browser offer for download, kept in a temporary folder through the
// DevTools protocol, and waited for as they finish.

import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { waitBrowserFrames } from './page_support.mjs';

// From now on, every download of `browser` goes to a folder of its own. `next(page, what)`
// resolves to the next download that finishes, { name (the page's file name), bytes }, or fails
// with `what` when `page` has shown 600 animation frames (10 s at the display's rate) without
// one; `texts(page, what, count)` gives the next `count` as { name, text }, in the order they
// finish; `close()` removes the folder.
export async function captureDownloads(browser) {
  const folder = mkdtempSync(join(tmpdir(), 'ember-downloads-'));
  const session = await browser.target().createCDPSession();
  // Each file is saved under its id, so that two of the same name cannot meet.
  await session.send('Browser.setDownloadBehavior',
    { behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true });
  const names = new Map();
  const finished = [];
  let wake = () => {};
  session.on('Browser.downloadWillBegin', ({ guid, suggestedFilename }) => {
    names.set(guid, suggestedFilename);
  });
  session.on('Browser.downloadProgress', ({ guid, state }) => {
    if (state === 'inProgress') return;
    finished.push({ name: names.get(guid), state, file: join(folder, guid) });
    wake();
  });

  async function next(page, what) {
    let waited = false;
    // Left to run out after a download: it ends with the page at the latest.
    waitBrowserFrames(page, 600).finally(() => {
      waited = true;
      wake();
    }).catch(() => {});
    while (!finished.length && !waited) {
      await new Promise((resolve) => { wake = resolve; });
    }
    if (!finished.length) throw new Error(`no download of ${what} in 600 animation frames`);
    const download = finished.shift();
    if (download.state !== 'completed') {
      throw new Error(`the download of ${what} (${download.name}) ${download.state}`);
    }
    return { name: download.name, bytes: readFileSync(download.file) };
  }

  async function texts(page, what, count) {
    const files = [];
    while (files.length < count) {
      const { name, bytes } = await next(page, what);
      files.push({ name, text: bytes.toString('utf8') });
    }
    return files;
  }

  return {
    next,
    texts,
    close: async () => {
      await session.detach().catch(() => {});
      rmSync(folder, { recursive: true, force: true });
    },
  };
}
