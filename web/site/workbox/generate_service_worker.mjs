// Writes the site's service worker with Workbox: every file of the site precached under its
// content's hash, so that a page works without the network after one visit, and a new build's files
// replace the old ones together, once the page has said so and been reloaded:
//   node generate_service_worker.mjs SITE_DIR
import { generateSW } from 'workbox-build';

const site = process.argv[2];
if (!site) {
  console.error('usage: generate_service_worker.mjs SITE_DIR');
  process.exit(2);
}
const { count, size, warnings } = await generateSW({
  globDirectory: site,
  globPatterns: ['**/*'],
  // The gzipped copies are what a static host sends for their originals, not files of their own.
  globIgnores: ['**/*.gz', 'sw.js'],
  swDest: `${site}/sw.js`,
  inlineWorkboxRuntime: true,
  sourcemap: false,
  mode: 'production',
  // "/" is the index; an address's query is read by the page itself (a frame-exact run), so the
  // same file answers it.
  directoryIndex: 'index.html',
  ignoreURLParametersMatching: [/.*/],
  // The largest file, the burning cloth's video, is about 0.3 MB.
  maximumFileSizeToCacheInBytes: 4 * 1024 * 1024,
  // A new worker waits until the page, told by workbox-window, asks it to take over.
  skipWaiting: false,
  clientsClaim: false,
  cleanupOutdatedCaches: true,
});
for (const warning of warnings) console.error(`generate_service_worker.mjs: ${warning}`);
if (warnings.length) process.exit(1);
console.log(`The service worker precaches ${count} files, ${size} bytes.`);
