// A new build of the site on the server: a page that the old service worker runs keeps its old
// files and says in one line that a new version is ready; its reload link brings the new files,
// all of them. The new build is the site with one page changed, as a build writes it: the file
// and, in the service worker, its hash.
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve, siteFile } from '../chromium.mjs';
import { noErrors, openPage } from '../page_support.mjs';

const kNotice = 'A new version is ready: reload';

export default async function (ctx) {
  const site = mkdtempSync(join(tmpdir(), 'ember-site-'));
  cpSync(ctx.site, site, { recursive: true });
  const server = await serve((path) => siteFile(site, path));
  const visit = await ctx.browser.createBrowserContext();
  try {
    const opened = await openPage({ ...ctx, browser: visit, origin: server.origin },
                                  '/emberloom.html');
    const { page } = opened;
    await page.evaluate(() => navigator.serviceWorker.ready);

    // The new build: a changed page, and a service worker that lists its new hash.
    const marker = '<meta name="ember-build" content="new">';
    const html = readFileSync(join(site, 'emberloom.html'), 'utf8');
    writeFileSync(join(site, 'emberloom.html'), html.replace('<head>', `<head>\n${marker}`));
    const worker = readFileSync(join(site, 'sw.js'), 'utf8');
    const entry = /(url:"emberloom\.html",revision:")([0-9a-f]+)"/;
    if (!entry.test(worker)) throw new Error('no emberloom.html in the service worker\'s list');
    writeFileSync(join(site, 'sw.js'), worker.replace(entry, '$1new"'));
    for (const file of ['emberloom.html', 'sw.js']) rmSync(join(site, `${file}.gz`));

    // The next visit: the old worker answers, and finds the new one.
    await page.reload({ waitUntil: 'load' });
    await page.waitForSelector('#update', { timeout: 0 });
    const notice = await page.$eval('#update', (p) => p.textContent);
    if (notice !== kNotice) throw new Error(`the notice reads '${notice}'`);
    if (await page.$('meta[name=ember-build]')) throw new Error('a new file before the reload');

    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#update a')]);
    await page.waitForSelector('body[data-state="running"]', { timeout: 0 });
    if (!(await page.$('meta[name=ember-build]'))) throw new Error('the old page after the reload');
    if (await page.$('#update')) throw new Error('the notice is still there after the reload');
    noErrors(opened);
  } finally {
    await visit.close();
    server.close();
    rmSync(site, { recursive: true, force: true });
  }
}
