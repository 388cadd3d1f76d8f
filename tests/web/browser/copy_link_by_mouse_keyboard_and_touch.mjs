// Copy link, pressed by mouse, keyboard and touch, puts on the clipboard the page's address with
// the run so far, which plays in a fresh page up to that frame and hands over to live play.
import { kPressWays, noErrors, openPage, openProgram, waitFrames, waitInPage } from '../page_support.mjs';

export default async function (ctx) {
  await ctx.browser.defaultBrowserContext().overridePermissions(ctx.origin,
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const opened = await openProgram(ctx, 'plainloom', { touch: true });
  const { page } = opened;
  const links = [];
  for (const [way, press] of kPressWays) {
    await waitFrames(page, 10);
    await page.evaluate(() => { delete window.emberReplayLink; });
    await press(page, 'copy-link');
    await waitInPage(page, `the link by ${way}`, () => typeof window.emberReplayLink === 'string');
    const [copied, link] = await page.evaluate(async () =>
      [await navigator.clipboard.readText(), window.emberReplayLink]);
    if (copied !== link || !link.startsWith(`${ctx.origin}/plainloom.html#replay=`)) {
      throw new Error(`${way}: the clipboard holds ${copied.slice(0, 80)}, the link ${link.slice(0, 80)}`);
    }
    links.push(link);
  }
  if (!(links[0].length < links[2].length)) throw new Error('a later link is no longer');
  // The touch's link plays on to live play in a fresh page.
  const fresh = await openPage(ctx, links[2].slice(ctx.origin.length));
  await waitInPage(fresh.page, 'live play after the link',
    () => document.body.dataset.replay === 'live', 2000);
  noErrors(opened);
  noErrors(fresh);
}
