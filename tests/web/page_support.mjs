// What the browser checks (tests/web/browser/) share: opening a page with its errors kept, the
// canvas read back as pixels, the colour tests and regions of the X end-to-end tests, and waits
// that count the frames the program draws, never milliseconds, so that a loaded machine, which
// draws fewer frames a second, only makes a check slower.

import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { kViewport } from './chromium.mjs';

// The programs as programs.json lists them, in its order: name, window [width, height], ...
export const kPrograms = JSON.parse(
  readFileSync(new URL('../../programs.json', import.meta.url), 'utf8'),
).programs;
export const kProgramNames = kPrograms.map((p) => p.name);
// A program's window size as the canvas shows it: "WIDTHxHEIGHT".
export function windowSize(name) {
  return kPrograms.find((p) => p.name === name).window.join('x');
}

// A program's page, opened, with every console error and page error kept; `beforeLoad(page)` runs
// before the page loads.
export async function openPage(ctx, path, { touch = false, viewport, beforeLoad } = {}) {
  const page = await ctx.browser.newPage();
  await page.setViewport(viewport ?? { ...kViewport, hasTouch: touch });
  if (beforeLoad) await beforeLoad(page);
  const errors = [];
  const log = [];
  page.on('console', (message) => {
    log.push(message.text());
    if (message.type() === 'error') errors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => errors.push(`page: ${error.message ?? error}`));
  page.on('requestfailed', (request) => errors.push(`request: ${request.url()}`));
  await page.goto(ctx.origin + path, { waitUntil: 'load' });
  return { page, errors, log };
}

// A program's page, running: its runtime has started the program.
export async function openProgram(ctx, name, options) {
  const opened = await openPage(ctx, `/${name}.html`, options);
  try {
    await opened.page.waitForSelector('body[data-state="running"]', { timeout: 120000 });
  } catch (error) {
    throw new Error(`${name} did not start: ${opened.errors.join('; ')} ${opened.log.join('; ')}`);
  }
  return opened;
}

export function noErrors({ errors }) {
  if (errors.length) throw new Error(`errors in the page:\n  ${errors.join('\n  ')}`);
}

// The frames the program has drawn since its page loaded (the page's frame meter).
export const framesDrawn = (page) => page.evaluate(() => window.emberFrameMeter.frames);

// Waits until the program has drawn `count` more frames.
export async function waitFrames(page, count) {
  const until = (await framesDrawn(page)) + count;
  await page.waitForFunction((n) => window.emberFrameMeter.frames >= n, { timeout: 0, polling: 'raf' },
    until);
}

// What a page fetches over the network from now on, with the browser's cache off. Each finished
// response: { url, bytes (headers and body as sent), encoding (its Content-Encoding) }.
export async function countTransfers(page) {
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.setCacheDisabled', { cacheDisabled: true });
  const open = new Set();
  const responses = new Map();
  const finished = [];
  session.on('Network.requestWillBeSent', ({ requestId, request }) => {
    // A page's own data (a data: or blob: address, such as a worker's script) is no transfer.
    if (!/^(data|blob):/.test(request.url)) open.add(requestId);
  });
  session.on('Network.responseReceived', ({ requestId, response }) => {
    responses.set(requestId, response);
  });
  session.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
    if (!open.delete(requestId)) return;
    const response = responses.get(requestId);
    const encoding = Object.entries(response?.headers ?? {})
      .find(([name]) => name.toLowerCase() === 'content-encoding')?.[1] ?? '';
    finished.push({ url: response?.url, bytes: encodedDataLength, encoding });
  });
  session.on('Network.loadingFailed', ({ requestId }) => open.delete(requestId));
  return {
    finished,
    pending: () => open.size,
    total: () => finished.reduce((sum, r) => sum + r.bytes, 0),
  };
}

// Waits for `count` animation frames of the browser, which go on when the program draws none.
export async function waitBrowserFrames(page, count) {
  await page.evaluate((n) => new Promise((resolve) => {
    const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), count);
}

// The canvas as it is on screen: { width, height, png, at(x, y) -> [r, g, b] }.
export async function frame(page) {
  const png = await (await page.$('#canvas')).screenshot({ encoding: 'base64' });
  const { width, height, pixels } = await page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const c = new OffscreenCanvas(image.width, image.height);
    const context = c.getContext('2d');
    context.drawImage(image, 0, 0);
    const rgba = context.getImageData(0, 0, image.width, image.height).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 8192) {
      text += String.fromCharCode.apply(null, rgba.subarray(i, i + 8192));
    }
    return { width: image.width, height: image.height, pixels: btoa(text) };
  }, png);
  const rgba = Buffer.from(pixels, 'base64');
  return {
    width, height, png,
    at: (x, y) => {
      const i = (y * width + x) * 4;
      return [rgba[i], rgba[i + 1], rgba[i + 2]];
    },
  };
}

// The colour tests of the X end-to-end tests (tests/e2e/image.cpp).
export const isFire = ([r, g]) => r >= 140 && g >= 24;
export const isClothBlue = ([r, g, b]) => b >= 60 && b > 2 * r && b > 2 * g;
export const isSpringRed = ([r, g, b]) => r >= 60 && g <= 8 && b <= 8;
export const isGrey = (c) => Math.min(...c) >= 25 && Math.max(...c) - Math.min(...c) <= 12;

// Regions of the 500 x 500 cloth scene (tests/e2e/loom_scene.cpp).
export const kWholeCloth = [150, 220, 320, 380];
export const kLeftOfCloth = [145, 220, 215, 380];
export const kBelowHangingCloth = [140, 410, 360, 450];

// Regions of the fire scene at start (tests/e2e/emberfield_e2e_test.cpp).
export const kBigFire = [490, 380, 535, 520];
export const kKeyThreeFire = [605, 380, 665, 520];
export const kFrameRateText = [15, 5, 110, 28];
export const kSomeFire = 100;

// Count, bounds and mean position of the pixels that pass `test` in [x0, x1) x [y0, y1).
export function measure(f, test, [x0, y0, x1, y1] = [0, 0, f.width, f.height]) {
  const s = { count: 0, minX: Infinity, maxX: -1, maxY: -1, sumX: 0, sumY: 0 };
  for (let y = y0; y < Math.min(y1, f.height); y++) {
    for (let x = x0; x < Math.min(x1, f.width); x++) {
      if (!test(f.at(x, y))) continue;
      s.count++;
      s.minX = Math.min(s.minX, x);
      s.maxX = Math.max(s.maxX, x);
      s.maxY = Math.max(s.maxY, y);
      s.sumX += x;
      s.sumY += y;
    }
  }
  s.meanX = s.count ? s.sumX / s.count : NaN;
  s.meanY = s.count ? s.sumY / s.count : NaN;
  return s;
}

export const coverage = (f, test, [x0, y0, x1, y1]) =>
  measure(f, test, [x0, y0, x1, y1]).count / ((x1 - x0) * (y1 - y0));

// Reads frames until `condition` holds for one, or fails with `what` once the program has drawn
// `frames` more frames without it (the scenes advance one step per drawn frame). The last frame
// read is left in the artifacts folder.
export async function waitForFrame(ctx, page, what, condition, frames = 1500) {
  const until = (await framesDrawn(page)) + frames;
  let last;
  for (;;) {
    last = await frame(page);
    const result = condition(last);
    if (result) return last;
    if ((await framesDrawn(page)) >= until) break;
  }
  const file = join(ctx.artifacts, `browser-test-${what.replace(/[^a-z0-9]+/gi, '-')}.png`);
  writeFileSync(file, Buffer.from(last.png, 'base64'));
  throw new Error(`no ${what} in ${frames} frames (last frame: ${file})`);
}

// Waits until `predicate` (run in the page) holds, or fails with `what` once the program has drawn
// `frames` more frames without it.
export async function waitInPage(page, what, predicate, frames = 600) {
  const until = (await framesDrawn(page)) + frames;
  const held = await page.waitForFunction(
    new Function('until', `return (${predicate})() ? 'yes' : ` +
      `window.emberFrameMeter.frames >= until ? 'no' : false;`),
    { timeout: 0, polling: 'raf' }, until);
  if ((await held.jsonValue()) !== 'yes') throw new Error(`no ${what} in ${frames} frames`);
}

// The fires' centre, averaged over a few frames: the flames flicker.
export async function fireCentre(ctx, page) {
  let sum = 0;
  for (let i = 0; i < 4; i++) {
    const f = await waitForFrame(ctx, page, 'the fires', (g) => measure(g, isFire).count >= kSomeFire);
    sum += measure(f, isFire).meanX;
  }
  return sum / 4;
}

// As on the desktop: 100 pixels right turn the view about 4.5 degrees right, and the fires move
// about 47 pixels left; the same movement back brings them back. A turn is drawn in the frame
// after the movement; two frames more leave room for the event's delivery.
export async function expectTurnAndBack(ctx, page, right, back) {
  const before = await fireCentre(ctx, page);
  await right();
  await waitFrames(page, 3);
  const shift = before - (await fireCentre(ctx, page));
  if (!(shift >= 30 && shift <= 65)) throw new Error(`the fires moved ${shift} pixels left`);
  await back();
  await waitFrames(page, 3);
  const after = await fireCentre(ctx, page);
  if (Math.abs(after - before) > 10) throw new Error(`the fires came back to ${after}, not ${before}`);
}

// The fire pixels of the part of the canvas where the fires stand as the eye flies towards them
// (x 300 to 730, y 250 down to the bottom): their count and their base (the lowest row). Read in
// the page, from the canvas itself: the eye moves on while a screenshot is taken and sent.
const kFlightRegion = { x: 300, y: 250, width: 430, height: 518 };

// In the page: { count, maxY } of the pixels of `region` of the canvas that pass the test whose
// source is `testSource`. Called in an animation frame in which the program drew, after it drew:
// the canvas is read before the browser shows (and clears) what was drawn.
function fireInRegionInPage(region, testSource) {
  const test = new Function(`return (${testSource})`)();
  const { x, y, width, height } = region;
  const scratch = new OffscreenCanvas(width, height).getContext('2d', { willReadFrequently: true });
  scratch.drawImage(document.getElementById('canvas'), x, y, width, height, 0, 0, width, height);
  const rgba = scratch.getImageData(0, 0, width, height).data;
  let count = 0;
  let maxY = -1;
  for (let i = 0; i < rgba.length; i += 4) {
    if (!test([rgba[i], rgba[i + 1], rgba[i + 2]])) continue;
    count++;
    maxY = y + Math.floor(i / 4 / width);
  }
  return { count, maxY };
}

// In the page: calls `onFrame()` in each animation frame in which the program has drawn a new
// frame, from the next one on, until it returns true. An animation frame callback asked for now
// runs after the program's own in every later frame, as the program asks for its next one first.
function eachDrawnFrameInPage(onFrame) {
  const meter = window.emberFrameMeter;
  let seen = meter.frames;
  const step = () => {
    if (meter.frames !== seen) {
      seen = meter.frames;
      if (onFrame()) return;
    }
    requestAnimationFrame(step);
  };
  requestAnimationFrame(step);
}

export const fireInFlightRegion = (page) =>
  page.evaluate((region, testSource, readSource, eachSource) => {
    const read = new Function(`return (${readSource})`)();
    const each = new Function(`return (${eachSource})`)();
    return new Promise((resolve) => each(() => {
      resolve(read(region, testSource));
      return true;
    }));
  }, kFlightRegion, isFire.toString(), fireInRegionInPage.toString(),
  eachDrawnFrameInPage.toString());

// In the page: after `press()`, reads each frame the program draws until the fires' base is 10
// pixels or more below `base`, then runs `release()` at once, in the same animation frame. Either
// function may be absent (its source an empty string). 'closer', or 'no' after `frames` drawn
// frames without it.
function flyInPage(region, testSource, readSource, eachSource, base, some, frames, pressSource,
                   releaseSource) {
  const read = new Function(`return (${readSource})`)();
  const each = new Function(`return (${eachSource})`)();
  const press = pressSource ? new Function(`return (${pressSource})`)() : () => {};
  const release = releaseSource ? new Function(`return (${releaseSource})`)() : () => {};
  press();
  const until = window.emberFrameMeter.frames + frames;
  return new Promise((resolve) => each(() => {
    const now = read(region, testSource);
    const closer = now.count >= some && now.maxY >= base + 10;
    if (!closer && window.emberFrameMeter.frames < until) return false;
    release();
    resolve(closer ? 'closer' : 'no');
    return true;
  }));
}

// Holds a movement key until the eye has come closer to the fires: their base drops on screen by
// 10 pixels or more. W moves the eye by wall time (the camera's timer, about 13 units a second),
// not by frames, and the fires are about 10 units away, so the hold ends on the first frame that
// shows the drop, seen in the page itself. `press` and `release` run either outside the page
// (`{ press, release }`: input sent to the browser, one round trip each) or in it
// (`{ pressInPage, releaseInPage }`: functions run in the page, the release in the animation frame
// that sees the drop). Resolves to the fires' base before the flight.
export async function flyCloser(ctx, page, { press, release, pressInPage, releaseInPage }) {
  const kFlightFrames = 600;
  await waitForFrame(ctx, page, 'the fires', (f) => measure(f, isFire).count >= kSomeFire);
  const { maxY: base } = await fireInFlightRegion(page);
  if (press) await press();
  let flown;
  try {
    flown = await page.evaluate(flyInPage, kFlightRegion, isFire.toString(),
      fireInRegionInPage.toString(), eachDrawnFrameInPage.toString(), base, kSomeFire,
      kFlightFrames, pressInPage?.toString() ?? '', releaseInPage?.toString() ?? '');
  } finally {
    if (release) await release();
  }
  if (flown !== 'closer') {
    throw new Error(`the eye did not come closer in ${kFlightFrames} frames (fires' base ${base})`);
  }
  return base;
}

// After a flight towards the fires from `base`: the fires' base stays where it is over 30 drawn
// frames (half a second at the display's rate, many camera ticks), as the flight has stopped.
export async function expectFlightStopped(page, base, what) {
  await waitFrames(page, 2);
  const stopped = await fireInFlightRegion(page);
  await waitFrames(page, 30);
  const later = await fireInFlightRegion(page);
  // Out of view: the eye flew on past the fires.
  if (stopped.count < kSomeFire || later.count < kSomeFire ||
      Math.abs(later.maxY - stopped.maxY) > 6) {
    throw new Error(`${what}: the eye flew on (fires' base ${base}, ${stopped.maxY}, ${later.maxY})`);
  }
  if (stopped.maxY < base + 10) {
    throw new Error(`${what}: the eye did not move (fires' base ${base} -> ${stopped.maxY})`);
  }
}

// Fetches, from the page, what the browser fetches beside a page of the site, or may, and has not
// yet: the service worker's script, the manifest and the icons a tab and an installed app show.
export async function fetchWhatTheBrowserMay(page, transfers) {
  const fetched = new Set(transfers.finished.map((r) => new URL(r.url).pathname.slice(1)));
  const files = ['sw.js', 'manifest.webmanifest', 'icons/favicon.png', 'icons/icon-192.png']
    .filter((file) => !fetched.has(file));
  await page.evaluate((list) => Promise.all(list.map((file) =>
    fetch(file).then((response) => response.blob()))), files);
}

// The ways a person presses a page's button, each by its id: a mouse click, Enter while it has
// the focus (Tab reaches every button), and a tap on a touch screen (the page opened with
// { touch: true }).
export const kPressWays = [
  ['mouse', (page, id) => page.click(`#${id}`)],
  ['keyboard', async (page, id) => {
    await page.focus(`#${id}`);
    await page.keyboard.press('Enter');
  }],
  ['touch', (page, id) => page.tap(`#${id}`)],
];
