// A replay given in the address that cannot be read stops the page before the program starts,
// with one line and a link to the page without it; one that the program reads otherwise than it
// holds ends the program at that frame and says why. A replay does not go with the frame-exact
// options.
import { gzipSync } from 'node:zlib';
import { noErrors, openPage } from '../page_support.mjs';

const link = (text) => `#replay=${gzipSync(Buffer.from(text, 'latin1')).toString('base64url')}`;
const whole = gzipSync(Buffer.from('emberreplay 1 plainloom\n3\n4\nend 2\n'));

const cases = [
  ['#replay=a+b/c', 'refused', 'the replay in the address is not base64url'],
  [`#replay=${whole.subarray(0, whole.length - 6).toString('base64url')}`, 'refused',
    'the replay is damaged or truncated'],
  [link('emberreplay 1 emberloom\n3\nend 1\n'), 'refused', "a replay of 'emberloom', not of plainloom"],
  [link('emberreplay 2 plainloom\n3\nend 1\n'), 'refused', "of format version '2', not 1"],
  [link('emberreplay 1 plainloom\n3 x\nend 1\n'), 'refused', 'line 2 of the replay holds an unknown entry'],
  [link('emberreplay 1 plainloom\n3\n'), 'refused', "truncated (no 'end' line)"],
  // The program reads its clock once a frame: a frame of the page's with two readings is not
  // its own.
  [link('emberreplay 1 plainloom page\n3\n4 5\n6\nend 3\n'), 'failed',
    'frame 2 differs from the replay\'s: the program read the clock fewer times'],
];

export default async function (ctx) {
  for (const [fragment, state, why] of cases) {
    const opened = await openPage(ctx, `/plainloom.html${fragment}`);
    const { page } = opened;
    // A refused replay draws no frame to wait on: the page's word is waited for.
    await page.waitForFunction((s) => document.body.dataset.replay === s, { timeout: 120000 }, state);
    const said = await page.evaluate(() => document.getElementById('replay-status').textContent);
    if (!said.includes(why) || said.includes('\n')) throw new Error(`${fragment}: said "${said}"`);
    if (state === 'refused') {
      await page.waitForSelector('body[data-state="ended"] #status a[href="plainloom.html"]');
      const frames = await page.evaluate(() => window.emberFrameMeter.frames);
      if (frames !== 0) throw new Error(`${fragment}: the program drew ${frames} frames`);
    } else {
      await page.waitForSelector('body[data-state="ended"]');
    }
    noErrors(opened);
    await page.close();
  }
  // Nor with the frame-exact options: the page says so as for a bad option.
  const opened = await openPage(ctx, `/plainloom.html?last=10${link('emberreplay 1 plainloom\n3\nend 1\n')}`);
  await opened.page.waitForSelector('body[data-recording="failed"]');
  const error = await opened.page.evaluate(() => window.emberRecording.error);
  if (error !== 'a replay is not played with the frame-exact options') throw new Error(`said "${error}"`);
  noErrors(opened);
}
