// One browser check (a file of browser/) on the web build in a real browser: Debian's Chromium,
// headless with software WebGL, driven by puppeteer-core. Serves the site (and the digest test
// programs) on 127.0.0.1 at a free port, runs the check in a fresh browser and profile, and ends
// with status 0 when it passed. ctest runs each check as its own test (web.browser.NAME).
//
//   node browser_test.mjs --check NAME --chromium PATH --site DIR --digests DIR [--artifacts DIR]
//
// A check that waits in vain for a frame leaves that frame in the artifacts folder.

import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import { launchChromium, serve, siteFile } from './chromium.mjs';

const { values: args } = parseArgs({
  options: {
    check: { type: 'string' },
    chromium: { type: 'string', default: '/usr/bin/chromium' },
    site: { type: 'string' },
    digests: { type: 'string' },
    artifacts: { type: 'string', default: tmpdir() },
  },
});
const here = dirname(fileURLToPath(import.meta.url));
if (!args.check || !/^[a-z0-9_]+$/.test(args.check) || !args.site) {
  console.error('usage: browser_test.mjs --check NAME --site DIR [--chromium PATH] ' +
                '[--digests DIR] [--artifacts DIR]');
  process.exit(2);
}
const { default: check } = await import(pathToFileURL(join(here, 'browser', `${args.check}.mjs`)));

// Serving: the site at /, the digest test programs and their page under /digests/.
const server = await serve((path) => {
  if (path === '/digests/digest.html') return join(here, 'digest.html');
  if (path.startsWith('/digests/') && args.digests) {
    return join(args.digests, path.slice('/digests/'.length));
  }
  return siteFile(args.site, path);
});
const chromium = await launchChromium(args.chromium);
const ctx = {
  browser: chromium.browser, origin: server.origin, site: args.site, artifacts: args.artifacts,
};

let failed = false;
const started = Date.now();
try {
  console.log(`${await chromium.browser.version()}`);
  await check(ctx);
  console.log(`ok   ${args.check} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
} catch (error) {
  failed = true;
  console.log(`FAIL ${args.check}: ${error.stack ?? error}`);
} finally {
  await chromium.close();
  server.close();
}
process.exit(failed ? 1 : 0);
