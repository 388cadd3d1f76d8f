// Audits the site with Lighthouse (pinned in package-lock.json) in Debian's Chromium, headless with
// software WebGL, in its default run: a phone with a four times slower processor. Serves the site
// on 127.0.0.1 at a free port and prints each page's score in each category.
//
//   node audit.mjs --site DIR [--chromium PATH] [--check] [PAGE...]
//
// PAGE is index (the default: index and every program's page) or a program's name. With --check
// only the categories whose score does not depend on the machine's speed are run (accessibility,
// best practices, SEO), and any score under 1 fails (status 1) with the audits that lost it.
// Without it, performance too, with the start's long tasks (over 50 ms) of each page.
import { launch } from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { serve, siteFile } from '../static_site.mjs';

const { values: args, positionals: pages } = parseArgs({
  allowPositionals: true,
  options: {
    site: { type: 'string' },
    chromium: { type: 'string', default: '/usr/bin/chromium' },
    check: { type: 'boolean', default: false },
  },
});
const here = dirname(fileURLToPath(import.meta.url));
const programs = JSON.parse(readFileSync(join(here, '../../../programs.json'), 'utf8'))
  .programs.map((p) => p.name);
const known = ['index', ...programs];
if (!args.site || pages.some((p) => !known.includes(p))) {
  console.error(`usage: audit.mjs --site DIR [--chromium PATH] [--check] [${known.join('|')}]...`);
  process.exit(2);
}

const categories = args.check ? ['accessibility', 'best-practices', 'seo']
  : ['performance', 'accessibility', 'best-practices', 'seo'];
const server = await serve((path) => siteFile(args.site, path));
// As the browser checks run it (tests/web/chromium.mjs), and nothing fetched from elsewhere.
const chrome = await launch({
  chromePath: args.chromium,
  chromeFlags: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'],
});
let failed = false;
try {
  for (const name of pages.length ? pages : known) {
    const url = `${server.origin}/${name === 'index' ? '' : `${name}.html`}`;
    const { lhr } = await lighthouse(url, { port: chrome.port, logLevel: 'error',
                                            onlyCategories: categories });
    if (lhr.runtimeError) throw new Error(`${name}: ${lhr.runtimeError.message}`);
    const scores = categories.map((c) => `${c} ${lhr.categories[c].score?.toFixed(2)}`);
    console.log(`${name.padEnd(11)} ${scores.join('  ')}`);
    if (!args.check) {
      const tasks = lhr.audits['long-tasks']?.details?.items ?? [];
      const list = tasks.map((t) => `${Math.round(t.duration)} ms at ${Math.round(t.startTime)} ms`);
      console.log(`            long tasks: ${list.join(', ') || 'none'}; total blocking time ` +
                  `${lhr.audits['total-blocking-time'].displayValue}`);
      continue;
    }
    for (const c of categories) {
      if (lhr.categories[c].score === 1) continue;
      failed = true;
      const lost = lhr.categories[c].auditRefs
        .filter((ref) => ref.weight > 0 && lhr.audits[ref.id].score !== null &&
                lhr.audits[ref.id].score < 1)
        .map((ref) => `${ref.id}: ${lhr.audits[ref.id].title}`);
      console.log(`FAIL ${name} ${c}: ${lost.join('; ')}`);
    }
  }
} finally {
  await chrome.kill();
  server.close();
}
process.exit(failed ? 1 : 0);
