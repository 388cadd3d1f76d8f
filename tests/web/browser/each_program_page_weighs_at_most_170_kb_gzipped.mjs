// Each program's page, running, has fetched 170 KB at most (all its files, headers included, and
// what the browser fetches beside the page: its service worker's script, manifest and icons): its
// HTML, CSS, scripts and WebAssembly come gzipped, as the build writes them beside themselves and
// a static host sends them. (What the service worker then keeps for a visit without the network
// comes after, once.) The cloth pages are the heaviest, about 160 KB: their WebAssembly holds the
// textures of the GL layer, the model export and the replay's capture and playback.
import {
  countTransfers, fetchWhatTheBrowserMay, kProgramNames, noErrors, openProgram, waitFrames,
} from '../page_support.mjs';

const kBudget = 170 * 1000;

export default async function (ctx) {
  for (const name of kProgramNames) {
    let transfers;
    // A first visit: no service worker of an earlier page answers for the network.
    const visit = await ctx.browser.createBrowserContext();
    const opened = await openProgram({ ...ctx, browser: visit }, name, {
      beforeLoad: async (page) => { transfers = await countTransfers(page); },
    });
    const { page } = opened;
    await waitFrames(page, 10);
    await page.evaluate(() => navigator.serviceWorker.ready);
  await fetchWhatTheBrowserMay(page, transfers);
    while (transfers.pending() > 0) await waitFrames(page, 1);

    const list = transfers.finished.map((r) => `${r.url} ${r.bytes} ${r.encoding}`).join('\n  ');
    console.log(`${name} fetched ${transfers.total()} bytes:\n  ${list}`);
    const plain = transfers.finished.filter((r) =>
      /\.(html|js|css|wasm)$/.test(new URL(r.url).pathname) && r.encoding !== 'gzip');
    if (plain.length) throw new Error(`${name}: not gzipped: ${plain.map((r) => r.url).join(' ')}`);
    const files = [...new Set(transfers.finished.map((r) => new URL(r.url).pathname.slice(1)))]
      .sort();
    const expected = [`${name}.html`, `${name}.js`, `${name}.wasm`, 'export_model.js',
      'fullscreen.js', 'icons/favicon.png', 'icons/icon-192.png', 'manifest.webmanifest',
      'offline.js', 'page.js', 'page_actions.js', 'programs.js', 'record_clip.js', 'replay.js',
      'save_picture.js', 'site.css', 'sw.js', 'workbox-window.js'].sort();
    if (files.join(' ') !== expected.join(' ')) {
      throw new Error(`${name}: fetched ${files.join(' ')}, not its html, css, scripts, ` +
                      'WebAssembly, manifest, icons and service worker');
    }
    if (transfers.total() > kBudget) {
      throw new Error(`${name} fetched ${transfers.total()} bytes, over ${kBudget}`);
    }
    noErrors(opened);
    await visit.close();
  }
}
