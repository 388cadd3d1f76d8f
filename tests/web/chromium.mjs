// What the browser tests and the site's picture share: the site's server (static_site.mjs) and
// Debian's Chromium, headless with software WebGL, in a fresh profile.

import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export { serve, siteFile } from './static_site.mjs';

// The window the pages are shown in, and their viewport.
export const kViewport = { width: 1280, height: 1100, deviceScaleFactor: 1 };

// Chromium as the tests run it, with any further switches; close() also removes its profile.
export async function launchChromium(executablePath, switches = []) {
  const profile = mkdtempSync(join(tmpdir(), 'ember-chromium-'));
  const browser = await puppeteer.launch({
    executablePath,
    headless: true,
    // A page's own work (a frame-exact run, a wait for frames) may take longer than puppeteer's
    // 180 s on a loaded machine; the tests wait on frames, and ctest's time-out ends a page
    // that stopped drawing.
    protocolTimeout: 0,
    userDataDir: profile,
    args: [
      '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', `--window-size=${kViewport.width},${kViewport.height}`,
      ...switches,
    ],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
