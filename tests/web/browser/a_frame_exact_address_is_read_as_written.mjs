// A frame-exact run's address as people pass it on: "+" in a key script is a plus (typed as is,
// not %2B), the tracking tags that sites and mail add to links are ignored, and a key script too
// long for any query (which the server would refuse) comes in the fragment. An option given in
// both the query and the fragment is given twice.
import { noErrors, openPage } from '../page_support.mjs';

// Runs the page to its end; returns emberRecording's state, error and digests.
async function run(ctx, address) {
  const opened = await openPage(ctx, address);
  const { page } = opened;
  await page.waitForFunction(() => window.emberRecording && emberRecording.state !== 'running',
    { timeout: 0, polling: 'raf' });
  const r = await page.evaluate(() => ({ state: emberRecording.state, error: emberRecording.error,
                                         digests: emberRecording.digests }));
  if (r.state === 'done') noErrors(opened);
  await page.close();
  return r;
}

async function done(ctx, address) {
  const r = await run(ctx, address);
  if (r.state !== 'done') throw new Error(`${address.slice(0, 120)}: ${r.state}: ${r.error}`);
  return r.digests;
}

export default async function (ctx) {
  const typed = await done(ctx, '/plainloom.html?frame=4&keys=1:s+,3:s-&utm_source=x&fbclid=a+b');
  const escaped = await done(ctx, '/plainloom.html?gclid=1&frame=4&keys=1:s%2B,3:s-&mc_cid=2');
  if (typed[4] !== escaped[4]) throw new Error('"s+" typed and "s%2B" drew different frames');

  // Two taps of the springs key leave the view as it was: 30001 of them, some 120 KB, are one.
  const plain = await done(ctx, '/plainloom.html?frame=3&utm_medium=mail');
  const once = await done(ctx, '/plainloom.html?frame=3&keys=1:s');
  const long = await done(ctx, `/plainloom.html?frame=3#keys=${Array(30001).fill('1:s').join(',')}`);
  if (once[3] === plain[3]) throw new Error('the springs key did not change the view');
  if (long[3] !== once[3]) throw new Error('the key script in the fragment did not arrive whole');

  const twice = await run(ctx, '/plainloom.html?frame=3#frame=4');
  if (twice.state !== 'failed' || twice.error !== "option 'frame' is given twice") {
    throw new Error(`frame in the query and the fragment: ${twice.state}: ${twice.error}`);
  }

  // Tags alone ask for no run: the program runs as it does without them.
  const tagged = await openPage(ctx, '/plainloom.html?utm_source=x&utm_campaign=y&mc_eid=3');
  await tagged.page.waitForSelector('body[data-state="running"]');
  if (await tagged.page.evaluate(() => window.emberRecording !== null)) {
    throw new Error('tracking tags alone started a frame-exact run');
  }
  noErrors(tagged);
  await tagged.page.close();
}
