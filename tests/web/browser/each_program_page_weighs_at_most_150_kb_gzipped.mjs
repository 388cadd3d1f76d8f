// Each program's page, running, has fetched 150 KB at most (all its files, headers included): its
// HTML, CSS, scripts and WebAssembly come gzipped, as the build writes them beside themselves and
// a static host sends them.
import { countTransfers, noErrors, openProgram, waitFrames } from '../page_support.mjs';

const kBudget = 150 * 1000;

export default async function (ctx) {
  for (const name of ['emberloom', 'plainloom', 'emberfield']) {
    let transfers;
    const opened = await openProgram(ctx, name, {
      beforeLoad: async (page) => { transfers = await countTransfers(page); },
    });
    const { page } = opened;
    await waitFrames(page, 10);
    while (transfers.pending() > 0) await waitFrames(page, 1);

    const list = transfers.finished.map((r) => `${r.url} ${r.bytes} ${r.encoding}`).join('\n  ');
    console.log(`${name} fetched ${transfers.total()} bytes:\n  ${list}`);
    const plain = transfers.finished.filter((r) =>
      /\.(html|js|css|wasm)$/.test(new URL(r.url).pathname) && r.encoding !== 'gzip');
    if (plain.length) throw new Error(`${name}: not gzipped: ${plain.map((r) => r.url).join(' ')}`);
    const files = transfers.finished.map((r) => new URL(r.url).pathname.split('.').pop()).sort();
    if (files.join(' ') !== 'css html js js js wasm') {
      throw new Error(`${name}: fetched ${files.join(' ')}, not its html, css, three scripts and ` +
                      'its WebAssembly');
    }
    if (transfers.total() > kBudget) {
      throw new Error(`${name} fetched ${transfers.total()} bytes, over ${kBudget}`);
    }
    noErrors(opened);
    await page.close();
  }
}
