// What the browser tests and the site's picture share: a small static server on 127.0.0.1 at a
// free port, and Debian's Chromium, headless with software WebGL, in a fresh profile.

import { createServer } from 'node:http';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import puppeteer from 'puppeteer-core';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.png': 'image/png', '.gif': 'image/gif',
};

// Serves GET requests with the file that `fileFor(pathname)` names (null: not found); the
// pathname is decoded and has no '..' part. Resolves to { origin, close() }.
export async function serve(fileFor) {
  const server = createServer((request, response) => {
    let path = null;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    } catch {
      path = null;
    }
    const file = path && !path.split('/').includes('..') ? fileFor(path) : null;
    if (!file || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () => server.close(),
  };
}

// The site folder's file for a pathname.
export const siteFile = (site, path) => join(site, path === '/' ? 'index.html' : path.slice(1));

// Chromium as the tests run it; close() also removes its profile.
export async function launchChromium(executablePath) {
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
      '--no-first-run', '--window-size=1280,1100',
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
