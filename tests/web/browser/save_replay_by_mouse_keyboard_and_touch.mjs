// Save replay, pressed by mouse, keyboard and touch, downloads the run so far as NAME.replay: a
// gzip-compressed replay of the program, each one longer than the one before. Open replay plays
// the last one saved, to its end and on live.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { kPressWays, noErrors, openProgram, waitFrames } from '../page_support.mjs';

export default async function (ctx) {
  const folder = mkdtempSync(join(tmpdir(), 'save-replay-'));
  const cdp = await ctx.browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior',
    { behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true });
  const names = new Map();
  const done = new Map();
  cdp.on('Browser.downloadWillBegin', (e) => names.set(e.guid, e.suggestedFilename));
  cdp.on('Browser.downloadProgress', (e) => {
    if (e.state === 'completed' || e.state === 'canceled') done.get(e.guid)?.(e.state);
  });
  const nextDownload = () => new Promise((resolve) => {
    cdp.once('Browser.downloadWillBegin', (e) => done.set(e.guid, (state) => resolve({ ...e, state })));
  });
  try {
    const opened = await openProgram(ctx, 'emberloom', { touch: true });
    const { page } = opened;
    let frames = 0;
    let saved = null;
    for (const [way, press] of kPressWays) {
      await waitFrames(page, 10);
      const download = nextDownload();
      await press(page, 'save-replay');
      const { guid, state } = await download;
      if (state !== 'completed') throw new Error(`${way}: the download was ${state}`);
      if (names.get(guid) !== 'emberloom.replay') throw new Error(`${way}: named ${names.get(guid)}`);
      const text = gunzipSync(readFileSync(join(folder, guid))).toString('latin1');
      const kept = Number(/\nend (\d+)\n$/.exec(text)?.[1]);
      if (!text.startsWith('emberreplay 1 emberloom page\n') || !(kept > frames)) {
        throw new Error(`${way}: not a longer replay of emberloom: ${text.slice(0, 40)} ... ${kept}`);
      }
      frames = kept;
      saved = join(folder, guid);
    }
    noErrors(opened);

    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open-replay')]);
    await Promise.all([page.waitForNavigation(), chooser.accept([saved])]);
    await page.waitForFunction(() => window.emberReplayLiveAt !== undefined, { timeout: 0, polling: 'raf' });
    const liveAt = await page.evaluate(() => window.emberReplayLiveAt);
    if (liveAt !== frames) throw new Error(`the file opened played ${liveAt} frames, not ${frames}`);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
