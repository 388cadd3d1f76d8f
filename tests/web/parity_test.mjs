// The browser draws what the desktop draws: the same frame-exact scripts run in the page (its
// recorder options in the address, web/recorder/) and through scripts/record.sh on the desktop,
// and their frames are compared pixel by pixel. Per frame it prints the mean and the largest
// difference of each channel and the share of pixels with a channel off by more than 16 levels,
// and fails where one passes its bound. The page must also give the same digests on a second run,
// and reject a bad key script with the desktop parser's own message. Where a case asks, the model
// that the page's Export model button downloads at the last frame must be the one record.sh
// writes for that frame (an .obj output), byte for byte, with its material library. Replays
// cross over too: a live emberloom run kept by the page renders on the desktop, and one captured
// on the desktop plays in the page, to frames within the same bounds.
//
//   node parity_test.mjs --chromium PATH --site DIR --repo DIR --desktop-build DIR [--only NAME]

import { execFile } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs, promisify } from 'node:util';
import { launchChromium, serve, siteFile } from './chromium.mjs';
import { captureDownloads } from './downloads.mjs';

const { values: args } = parseArgs({
  options: {
    chromium: { type: 'string', default: '/usr/bin/chromium' },
    site: { type: 'string' },
    repo: { type: 'string' },
    'desktop-build': { type: 'string' },
    only: { type: 'string' },
  },
});
const run = promisify(execFile);

// The bounds, set from measurement with a margin of about three times: per channel the mean and
// the largest difference, and `share`, the fraction of pixels with a channel more than 16 levels
// off. Mesa and the browser's renderer rasterise differently, so an edge pixel may be covered by
// one and not the other: on the cloth's edges and the springs' one-pixel lines a few pixels
// differ fully (measured: mean at most 0.19 a channel for the cloth, 0.66 for the springs' red;
// largest 245 and 255; at most 0.01 % and 0.21 % of pixels over 16 levels). The fire scene's
// particles are small and blended, and the text is bitmaps (measured: mean 0.10, largest 11,
// none over 16).
const kBounds = {
  cloth: { mean: 0.6, max: 255, share: 0.0005 },
  springs: { mean: 2.0, max: 255, share: 0.006 },
  field: { mean: 0.3, max: 32, share: 0.0001 },
};

// One browser run per case; the desktop records each compared frame on its own. A case's
// options are the recorder's, the same on both sides; `every` with `fps` keeps the clock at
// 1000 / 30 ms a frame, as a single frame recorded at 30 fps has it.
// The 16-fire scene, as programs.json keeps its key script.
const sixteenFires = JSON.parse(
  readFileSync(new URL('../../programs.json', import.meta.url), 'utf8'),
).key_scripts.sixteen_fires;

// Replays captured on the desktop, played in the page to `frame`. The fixtures are live runs of
// scripts/capture.sh under Xvfb, driven through the X server with xdotool: for emberloom the keys
// f, 5 (the fire in the middle of layout 5), w (wind), then s twice (springs on and off), Esc;
// for emberfield 3, W held while the pointer moves right and up, 5, the pointer left and down, Esc.
const fixture = (name) => new URL(`fixtures/${name}`, import.meta.url).pathname;
const replayCases = [
  { name: 'emberloom-replay-from-the-desktop', program: 'emberloom',
    replay: fixture('emberloom-desktop.replay'), frame: 1500, bounds: kBounds.cloth },
  { name: 'emberfield-replay-from-the-desktop', program: 'emberfield',
    replay: fixture('emberfield-desktop.replay'), frame: 1300, bounds: kBounds.field },
];

const cases = [
  {
    name: 'emberloom', program: 'emberloom', frames: [300, 1500, 3000], bounds: kBounds.cloth,
    model: true,
  },
  {
    name: 'emberloom-springs', program: 'emberloom', keys: '1:s', frames: [300, 1500, 3000],
    bounds: kBounds.springs,
  },
  { name: 'plainloom', program: 'plainloom', frames: [300], bounds: kBounds.cloth, model: true },
  {
    name: 'emberfield-16-fires', program: 'emberfield', keys: sixteenFires.keys,
    frames: [600], bounds: kBounds.field, again: true,
  },
];

function browserQuery(c) {
  const first = c.frames[0];
  const last = c.frames[c.frames.length - 1];
  const step = c.frames.slice(1).reduce((g, f, i) => gcd(g, f - c.frames[i]), 0) || 1;
  const query = new URLSearchParams({ first, last, every: step, fps: 30 / step });
  if (c.keys) query.set('keys', c.keys);
  return query.toString();
}

function gcd(a, b) {
  return b === 0 ? a : gcd(b, a % b);
}

// ---------------------------------------------------------------------------------------------
// The desktop: scripts/record.sh writes a .png of one frame, which ffmpeg turns back into raw RGB
// (top row first).

async function desktopFrame(work, c, frame) {
  const png = join(work, `${c.name}-${frame}.png`);
  const options = ['--frame', String(frame), '--build-dir', args['desktop-build']];
  if (c.keys) options.push('--keys', c.keys);
  if (c.replay) options.push('--replay', c.replay);
  await run(join(args.repo, 'scripts/record.sh'), [c.program, png, ...options],
    { maxBuffer: 1 << 20 });
  const { stdout } = await run('ffmpeg', ['-nostdin', '-v', 'error', '-i', png, '-f', 'rawvideo',
    '-pix_fmt', 'rgb24', '-'], { encoding: 'buffer', maxBuffer: 1 << 26 });
  return stdout;
}

// record.sh's model of the case's last frame, under the name the page gives it: { obj, mtl }.
async function desktopModel(work, c, frame) {
  const folder = join(work, c.name);
  mkdirSync(folder, { recursive: true });
  const obj = join(folder, `${c.program}-frame-${frame}.obj`);
  const options = ['--frame', String(frame), '--build-dir', args['desktop-build']];
  if (c.keys) options.push('--keys', c.keys);
  await run(join(args.repo, 'scripts/record.sh'), [c.program, obj, ...options],
    { maxBuffer: 1 << 20 });
  return { obj: readFileSync(obj, 'utf8'), mtl: readFileSync(obj.replace(/obj$/, 'mtl'), 'utf8') };
}

// ---------------------------------------------------------------------------------------------
// The browser: the site on 127.0.0.1 at a free port, Chromium headless with software WebGL.

const server = await serve((path) => siteFile(args.site, path));
const origin = server.origin;
const chromium = await launchChromium(args.chromium);
const browser = chromium.browser;
const downloads = await captureDownloads(browser);

// Runs the page to its last frame; returns { digests, frames: { FRAME: RGB top row first } }, and
// with `model`, the model its Export model button then downloads: { obj, mtl }.
async function browserRun(program, query, frames, model = false) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message ?? String(error)));
  page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  try {
    await page.goto(`${origin}/${program}.html?${query}`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.emberRecording && window.emberRecording.state !== 'running',
      { timeout: 600000, polling: 500 });
    const state = await page.evaluate(() => ({ state: emberRecording.state,
      error: emberRecording.error, digests: emberRecording.digests,
      width: emberRecording.width, height: emberRecording.height }));
    if (state.state !== 'done') return { ...state, errors };
    const result = { ...state, errors, frames: {} };
    if (model) {
      await page.click('#export-model');
      const [obj, mtl] = (await downloads.texts(page, `${program}'s model`, 2)).map((f) => f.text);
      result.model = { obj, mtl };
    }
    for (const frame of frames) {
      const base64 = await page.evaluate((f) => {
        const pixels = emberRecording.pixels(f);
        let text = '';
        for (let i = 0; i < pixels.length; i += 8192) {
          text += String.fromCharCode.apply(null, pixels.subarray(i, i + 8192));
        }
        return btoa(text);
      }, frame);
      result.frames[frame] = flipRows(Buffer.from(base64, 'base64'), state.width, state.height);
    }
    return result;
  } finally {
    await page.close();
  }
}

// The pixels the page kept of `frame` (window.emberFrameDigests, web/recorder/replay_pre.js),
// top row first.
async function keptFrame(page, frame) {
  await page.waitForFunction((f) => window.emberFrameDigests.pixels[f], { timeout: 600000, polling: 500 },
    frame);
  const base64 = await page.evaluate((f) => {
    const pixels = window.emberFrameDigests.pixels[f];
    let text = '';
    for (let i = 0; i < pixels.length; i += 8192) {
      text += String.fromCharCode.apply(null, pixels.subarray(i, i + 8192));
    }
    return btoa(text);
  }, frame);
  const [width, height] = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  return { pixels: flipRows(Buffer.from(base64, 'base64'), width, height), width };
}

// A live run in the page: emberloom with layout, wind, springs and fire keys typed as it goes,
// emberfield with key 3, W held and the view dragged about. Its frame 240 as drawn, and the
// replay its Save replay would give, written to `path`.
async function pageCapturedReplay(program, path) {
  const page = await browser.newPage();
  try {
    await page.evaluateOnNewDocument(() => { window.emberFrameDigestsWanted = [240]; });
    await page.goto(`${origin}/${program}.html`, { waitUntil: 'load' });
    const at = (n) => page.waitForFunction((f) => window.emberFrameMeter.frames >= f,
      { timeout: 600000, polling: 'raf' }, n);
    const loomKeys = [[20, 'f'], [30, '5'], [60, 'w'], [150, 's'], [200, 's']];
    const fieldKeys = [[20, '3'], [30, 'w+'], [60, 'w-'], [100, 'drag'], [160, '5']];
    for (const [frame, key] of program === 'emberloom' ? loomKeys : fieldKeys) {
      await at(frame);
      if (key === 'w+') await page.keyboard.down('w');
      else if (key === 'w-') await page.keyboard.up('w');
      else if (key === 'drag') {
        await page.mouse.move(300, 300);
        await page.mouse.down();
        for (let i = 1; i <= 10; i++) await page.mouse.move(300 + 4 * i, 300 - 2 * i);
        await page.mouse.up();
      } else await page.keyboard.press(key);
    }
    const kept = await keptFrame(page, 240);
    await at(250);
    const bytes = await page.evaluate(async () => Array.from(await Module.replayBytes()));
    writeFileSync(path, Buffer.from(bytes));
    return { frame: 240, ...kept };
  } finally {
    await page.close();
  }
}

// A replay file played in a fresh page: the pixels of `frame`.
async function pagePlayedFrame(program, path, frame) {
  const page = await browser.newPage();
  try {
    await page.evaluateOnNewDocument((f) => { window.emberFrameDigestsWanted = [f]; }, frame);
    const data = readFileSync(path).toString('base64url');
    await page.goto(`${origin}/${program}.html#replay=${data}`, { waitUntil: 'load' });
    return await keptFrame(page, frame);
  } finally {
    await page.close();
  }
}

function flipRows(rgb, width, height) {
  const row = width * 3;
  const flipped = Buffer.alloc(rgb.length);
  for (let y = 0; y < height; y++) rgb.copy(flipped, (height - 1 - y) * row, y * row, (y + 1) * row);
  return flipped;
}

// ---------------------------------------------------------------------------------------------

// `edges` is the part of the summed difference found on edges, where rasterisation decides:
// pixels whose 3 x 3 neighbourhood spans more than 16 levels of a channel in either frame.
function compare(a, b, width) {
  const sum = [0, 0, 0];
  const max = [0, 0, 0];
  let over = 0;
  let total = 0;
  let onEdges = 0;
  const pixels = a.length / 3;
  const height = pixels / width;
  const edge = (f, x, y, c) => {
    let lo = 255;
    let hi = 0;
    for (let j = Math.max(y - 1, 0); j <= Math.min(y + 1, height - 1); j++) {
      for (let i = Math.max(x - 1, 0); i <= Math.min(x + 1, width - 1); i++) {
        const v = f[(j * width + i) * 3 + c];
        lo = Math.min(lo, v);
        hi = Math.max(hi, v);
      }
    }
    return hi - lo > 16;
  };
  for (let p = 0; p < pixels; p++) {
    let far = false;
    for (let c = 0; c < 3; c++) {
      const d = Math.abs(a[p * 3 + c] - b[p * 3 + c]);
      if (d === 0) continue;
      sum[c] += d;
      total += d;
      if (d > max[c]) max[c] = d;
      if (d > 16) far = true;
      const x = p % width;
      const y = (p - x) / width;
      if (edge(a, x, y, c) || edge(b, x, y, c)) onEdges += d;
    }
    if (far) over++;
  }
  return { mean: sum.map((s) => s / pixels), max, share: over / pixels,
    edges: total ? onEdges / total : 1 };
}

const f2 = (x) => x.toFixed(2);
let failures = 0;
function fail(message) {
  failures++;
  console.log(`FAIL ${message}`);
}

const work = mkdtempSync(join(tmpdir(), 'ember-parity-frames-'));
try {
  const selected = cases.filter((c) => !args.only || c.name.includes(args.only));
  // The desktop recordings run while the browser draws, one case at a time on each side.
  const desktop = (async () => {
    const frames = {};
    for (const c of selected) {
      for (const f of c.frames) frames[`${c.name}@${f}`] = await desktopFrame(work, c, f);
      if (c.model) frames[`${c.name}@model`] = await desktopModel(work, c, c.frames.at(-1));
    }
    return frames;
  })();
  desktop.catch(() => {});
  const browserResults = {};
  for (const c of selected) {
    const started = Date.now();
    browserResults[c.name] = await browserRun(c.program, browserQuery(c), c.frames, c.model);
    const r = browserResults[c.name];
    console.log(`browser ${c.name}: ${r.state} in ${((Date.now() - started) / 1000).toFixed(0)} s`);
    if (c.again && r.state === 'done') {
      const second = await browserRun(c.program, browserQuery(c), []);
      if (JSON.stringify(second.digests) !== JSON.stringify(r.digests)) {
        fail(`${c.name}: a second run in the browser gave other digests`);
      }
    }
  }
  const desktopFrames = await desktop;
  for (const c of selected) {
    const r = browserResults[c.name];
    if (r.state !== 'done') {
      fail(`${c.name}: the page's run ${r.state}: ${r.error ?? ''} ${r.errors.join('; ')}`);
      continue;
    }
    if (r.errors.length) fail(`${c.name}: errors in the page: ${r.errors.join('; ')}`);
    for (const f of c.frames) {
      const d = compare(r.frames[f], desktopFrames[`${c.name}@${f}`], r.width);
      const line = `${c.name} frame ${f}: mean ${d.mean.map(f2).join('/')}, ` +
        `max ${d.max.join('/')}, over 16: ${(d.share * 100).toFixed(3)} %, ` +
        `on edges: ${(d.edges * 100).toFixed(0)} % of the difference`;
      const b = c.bounds;
      const within = Math.max(...d.mean) <= b.mean && Math.max(...d.max) <= b.max && d.share <= b.share;
      if (within) console.log(`ok   ${line}`);
      else fail(`${line} (bounds: mean ${b.mean}, max ${b.max}, over 16: ${(b.share * 100).toFixed(3)} %)`);
    }
    if (c.model) {
      const desktopModelFiles = desktopFrames[`${c.name}@model`];
      const last = c.frames.at(-1);
      const triangles = desktopModelFiles.obj.split('\n').filter((l) => l.startsWith('f ')).length;
      let same = true;
      for (const part of ['obj', 'mtl']) {
        const a = r.model[part].split('\n');
        const b = desktopModelFiles[part].split('\n');
        const at = a.findIndex((line, i) => line !== b[i]);
        if (at >= 0 || a.length !== b.length) {
          const line = at >= 0 ? at : Math.min(a.length, b.length);
          same = false;
          fail(`${c.name} frame ${last}: the page's ${part} differs from record.sh's at line ` +
               `${line + 1}: '${a[line] ?? ''}' against '${b[line] ?? ''}'`);
        }
      }
      if (same) {
        console.log(`ok   ${c.name} frame ${last}: the exported model is record.sh's ` +
                    `(${triangles} triangles)`);
      }
    }
  }

  // Replays across the two: a live run kept by the page plays on the desktop, and one captured
  // on the desktop (scripts/capture.sh, kept in tests/web/fixtures/) plays in the page.
  if (!args.only || 'replay-from-the-page-desktop'.includes(args.only) ||
    replayCases.some((c) => c.name.includes(args.only))) {
    for (const [program, bounds] of [['emberloom', kBounds.cloth], ['emberfield', kBounds.field]]) {
      const replay = join(work, `${program}-page.replay`);
      const page = await pageCapturedReplay(program, replay);
      replayCases.unshift({ name: `${program}-replay-from-the-page`, program, replay, bounds,
        frame: page.frame, pagePixels: page.pixels, width: page.width });
    }
    for (const c of replayCases) {
      const r = c.pagePixels ? { pixels: c.pagePixels, width: c.width }
        : await pagePlayedFrame(c.program, c.replay, c.frame);
      const desktopPixels = await desktopFrame(work, c, c.frame);
      const d = compare(r.pixels, desktopPixels, r.width);
      // The share of lit pixels says that the frame shows something to compare.
      let lit = 0;
      for (let i = 0; i < r.pixels.length; i += 3) if (Math.max(...r.pixels.subarray(i, i + 3)) > 40) lit++;
      const line = `${c.name} frame ${c.frame}: mean ${d.mean.map(f2).join('/')}, ` +
        `max ${d.max.join('/')}, over 16: ${(d.share * 100).toFixed(3)} %, ` +
        `lit ${((lit * 300) / r.pixels.length).toFixed(1)} %`;
      const b = c.bounds;
      const within = Math.max(...d.mean) <= b.mean && Math.max(...d.max) <= b.max && d.share <= b.share;
      if (within) console.log(`ok   ${line}`);
      else fail(`${line} (bounds: mean ${b.mean}, max ${b.max}, over 16: ${(b.share * 100).toFixed(3)} %)`);
    }
  }

  // A bad script is refused with the desktop parser's message, and the program does not start;
  // a program that ends before the last frame fails the run.
  const refusals = [
    ['keys=1:zz', "key script entry '1:zz': expected a key, KEY+, KEY- or mouse=DX/DY after the frame"],
    ['keys=3:esc&last=10', 'the program ended (status 0) before frame 10'],
  ];
  for (const [query, expected] of refusals) {
    const r = await browserRun('plainloom', query, []);
    if (r.state !== 'failed' || r.error !== expected) fail(`${query} gave ${r.state}: ${r.error}`);
    else console.log(`ok   ${query} fails: ${expected}`);
  }
} finally {
  await chromium.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
  await downloads.close();
}
console.log(failures ? `${failures} failed` : 'all passed');
process.exit(failures ? 1 : 0);
