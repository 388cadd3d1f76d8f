// The index lists the three programs, each with its page, its picture and its keys; a picture that
// is a video plays.
import { kProgramNames, noErrors, openPage } from '../page_support.mjs';

export default async function (ctx) {
  const opened = await openPage(ctx, '/');
  const { page } = opened;
  await page.waitForFunction(() => [...document.querySelectorAll('.program video')]
    .every((video) => video.currentTime > 0 && !video.paused), { timeout: 120000 });
  const cards = await page.$$eval('section.program', (sections) => sections.map((s) => ({
    name: s.id,
    link: s.querySelector('a').getAttribute('href'),
    picture: (s.querySelector('img')?.naturalWidth ?? s.querySelector('video').videoWidth) > 0,
    keys: s.querySelectorAll('table.keys tr').length,
  })));
  const names = cards.map((c) => c.name).join(' ');
  if (names !== kProgramNames.join(' ')) throw new Error(`programs listed: ${names}`);
  for (const c of cards) {
    if (!c.picture || c.keys < 5 || c.link !== `${c.name}.html`) {
      throw new Error(`${c.name}: ${JSON.stringify(c)}`);
    }
  }
  noErrors(opened);
}
