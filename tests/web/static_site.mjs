// The site as the browser checks and the audit serve it: a small static server on 127.0.0.1 at a
// free port, which sends a file's precompressed copy as a static host does.

import { createServer } from 'node:http';
import { existsSync, readFileSync } from 'node:fs';
import { extname, join } from 'node:path';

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
