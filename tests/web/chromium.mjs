// What the browser tests and the site's picture share: a small static server on 127.0.0.1 at a
// free port, and Debian's Chromium, headless with software WebGL, in a fresh profile.

import { createServer } from 'node:http';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import puppeteer from 'puppeteer-core';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.png': 'image/png', '.gif': 'image/gif', '.mp4': 'video/mp4',
  '.webmanifest': 'application/manifest+json',
};

// Whether an Accept-Encoding header allows gzip (a q of 0 refuses it).
function acceptsGzip(header) {
  for (const entry of (header ?? '').split(',')) {
    const [coding, ...params] = entry.split(';').map((part) => part.trim().toLowerCase());
    if (coding !== 'gzip' && coding !== '*') continue;
    const quality = params.find((p) => p.startsWith('q='));
    return !quality || Number(quality.slice(2)) > 0;
  }
  return false;
}

// Serves GET requests with the file that `fileFor(pathname)` names (null: not found); the
// pathname is decoded and has no '..' part. As a static host does with precompressed files, a
// FILE.gz beside the file goes in its place, with Content-Encoding: gzip, to a client that
// accepts gzip. Resolves to { origin, close() }.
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
    const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream' };
    let body = file;
    if (existsSync(`${file}.gz`) && acceptsGzip(request.headers['accept-encoding'])) {
      body = `${file}.gz`;
      headers['Content-Encoding'] = 'gzip';
      headers.Vary = 'Accept-Encoding';
    }
    response.writeHead(200, headers);
    response.end(readFileSync(body));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () => server.close(),
  };
}

// The site folder's file for a pathname.
export const siteFile = (site, path) => join(site, path === '/' ? 'index.html' : path.slice(1));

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
