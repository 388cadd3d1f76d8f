// After one visit to the index, with the network off, the index loads again and each program's
// page (never visited) starts and draws: the service worker has kept every file of the site.
import {
  coverage, isClothBlue, isFire, kLeftOfCloth, kSomeFire, measure, noErrors, openPage, openProgram,
  waitForFrame,
} from '../page_support.mjs';

const kDrawn = {
  emberloom: (f) => measure(f, isFire).count >= kSomeFire,
  plainloom: (f) => coverage(f, isClothBlue, kLeftOfCloth) >= 0.6,
  emberfield: (f) => measure(f, isFire).count >= kSomeFire,
};

export default async function (ctx) {
  const visit = await ctx.browser.createBrowserContext();
  const online = { ...ctx, browser: visit };
  const first = await openPage(online, '/');
  await first.page.evaluate(() => navigator.serviceWorker.ready);

  await first.page.setOfflineMode(true);
  await first.page.reload({ waitUntil: 'load' });
  const cards = await first.page.$$eval('section.program', (s) => s.length);
  const controlled = await first.page.evaluate(() => navigator.serviceWorker.controller != null);
  if (cards !== 3 || !controlled) {
    throw new Error(`the index offline: ${cards} programs, controlled: ${controlled}`);
  }
  noErrors(first);

  for (const [name, drawn] of Object.entries(kDrawn)) {
    const opened = await openProgram(online, name,
      { beforeLoad: (page) => page.setOfflineMode(true) });
    await waitForFrame(ctx, opened.page, `${name} drawn offline`, drawn);
    noErrors(opened);
    await opened.page.close();
  }
  await visit.close();
}
