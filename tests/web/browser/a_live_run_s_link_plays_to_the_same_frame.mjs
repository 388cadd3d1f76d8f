// A live run of emberfield (keys held and tapped, a drag, and mouse moves under pointer lock),
// taken as a link by its Copy link button: the link, opened in a fresh page, draws frame N as the
// live page drew it, plays to the frame the link was taken at, and then goes on live, with the key
// still held in the link let go.
import { gunzipSync } from 'node:zlib';
import { noErrors, openPage, openProgram, waitFrames, waitInPage } from '../page_support.mjs';

// The frame whose pixels both pages keep, counted from the live page's frame at the start.
const kAhead = 240;

async function digestOf(page, frame) {
  await page.waitForFunction((n) => window.emberFrameDigests.digests[n], { timeout: 0, polling: 'raf' },
    frame);
  return page.evaluate((n) => window.emberFrameDigests.digests[n], frame);
}

export default async function (ctx) {
  const live = await openProgram(ctx, 'emberfield');
  const { page } = live;
  const frame = await page.evaluate((ahead) => {
    const n = window.emberFrameMeter.frames + ahead;
    window.emberFrameDigests.want(n);
    return n;
  }, kAhead);
  const box = await (await page.$('#canvas')).boundingBox();
  const x = box.x + 300;
  const y = box.y + 300;
  // A drag without pointer lock, then a click that locks the pointer, keys and moves under it.
  await page.mouse.move(x, y);
  await page.mouse.down();
  for (let i = 1; i <= 8; i++) await page.mouse.move(x - 6 * i, y + 2 * i);
  await page.mouse.up();
  await page.mouse.click(x, y);
  await waitInPage(page, 'pointer lock', () => document.pointerLockElement !== null);
  await page.keyboard.press('3');
  await page.keyboard.down('w');
  for (let i = 1; i <= 10; i++) {
    await page.mouse.move(x + 9 * i, y - 4 * i);
    await waitFrames(page, 2);
  }
  await page.keyboard.press('5');
  await page.keyboard.up('w');
  await page.keyboard.down('d');
  await waitFrames(page, 10);
  await page.keyboard.up('d');
  const drawn = await page.evaluate(() => window.emberFrameMeter.frames);
  if (drawn >= frame) throw new Error(`the run reached frame ${drawn} before its keys ended`);
  const liveDigest = await digestOf(page, frame);
  await waitFrames(page, 20);

  // The link is taken with D held: the fresh page lets it go when live play takes over.
  await page.keyboard.down('d');
  await waitFrames(page, 3);
  await page.evaluate(() => document.exitPointerLock());
  await page.click('#copy-link');
  await waitInPage(page, 'the link', () => typeof window.emberReplayLink === 'string');
  const link = await page.evaluate(() => window.emberReplayLink);
  // The link holds the replay file's bytes, as the desktop reads them.
  const text = gunzipSync(Buffer.from(link.split('#replay=')[1], 'base64url')).toString('latin1');
  if (!text.startsWith('emberreplay 1 emberfield page\n')) throw new Error(`not a replay: ${text.slice(0, 40)}`);
  const frames = Number(/\nend (\d+)\n$/.exec(text)?.[1]);
  if (!(frames > frame)) throw new Error(`the link holds ${frames} frames, not past ${frame}`);
  console.log(`link of ${frames} frames: ${link.length} characters`);

  const fresh = await openPage(ctx, link.slice(ctx.origin.length), {
    beforeLoad: (p) => p.evaluateOnNewDocument((n) => { window.emberFrameDigestsWanted = [n]; }, frame),
  });
  const played = await digestOf(fresh.page, frame);
  if (played !== liveDigest) {
    throw new Error(`frame ${frame} differs: live ${liveDigest}, from the link ${played}`);
  }
  await waitInPage(fresh.page, 'live play after the replay',
    () => document.body.dataset.replay === 'live', 3 * frames);
  const handedOver = await fresh.page.evaluate(() => window.emberReplayLiveAt);
  if (handedOver !== frames) throw new Error(`live play took over at frame ${handedOver}, not ${frames}`);
  await waitFrames(fresh.page, 2);
  const kept = await fresh.page.evaluate(async () => Array.from(await Module.replayBytes()));
  const after = gunzipSync(Buffer.from(kept)).toString('latin1').split('\n')[1 + frames];
  if (!/(^| )u100(@| |$)/.test(after)) throw new Error(`D is not let go after the replay: ${after}`);
  // Live from here: a key reaches the program again (Esc ends it).
  await waitFrames(fresh.page, 5);
  await fresh.page.focus('#canvas');
  await fresh.page.keyboard.press('Escape');
  await fresh.page.waitForSelector('body[data-state="ended"]');
  noErrors(live);
  noErrors(fresh);
}
