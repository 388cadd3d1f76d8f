// The index lists the three programs, each with its page, its picture and its keys.
import { noErrors, openPage } from '../page_support.mjs';

export default async function (ctx) {
  const opened = await openPage(ctx, '/');
  const { page } = opened;
  const cards = await page.$$eval('section.program', (sections) => sections.map((s) => ({
    name: s.id,
    link: s.querySelector('a').getAttribute('href'),
    picture: s.querySelector('img').naturalWidth > 0,
    keys: s.querySelectorAll('table.keys tr').length,
  })));
  const names = cards.map((c) => c.name).join(' ');
  if (names !== 'emberloom plainloom emberfield') throw new Error(`programs listed: ${names}`);
  for (const c of cards) {
    if (!c.picture || c.keys < 5 || c.link !== `${c.name}.html`) {
      throw new Error(`${c.name}: ${JSON.stringify(c)}`);
    }
  }
  noErrors(opened);
}
