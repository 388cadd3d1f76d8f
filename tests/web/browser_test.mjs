// The web build in a real browser: Debian's Chromium, headless with software WebGL, driven by
// puppeteer-core. Serves the site (and the digest test programs) on 127.0.0.1 at a free port,
// then checks what the X end-to-end tests check, where a browser can: the pages load without a
// console error, the cloth is blue and burns, S shows the springs, a layout key re-lays the
// cloth, keys 3 and 5 light the fires, the mouse turns the view under pointer lock, focus loss
// stops the flight, Escape ends a program, a key button acts as its key; and the state digests
// computed in the page equal the desktop's.
//
//   node browser_test.mjs --chromium PATH --site DIR --digests DIR [--artifacts DIR] [--only NAME]
//
// A check that waits in vain for a frame leaves that frame in the artifacts folder.
//
// Pixels are read from screenshots of the canvas and judged loosely, with the same colour tests
// and regions as the X end-to-end tests (tests/e2e/image.cpp, loom_scene.cpp).

import { writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { launchChromium, serve, siteFile } from './chromium.mjs';

const { values: args } = parseArgs({
  options: {
    chromium: { type: 'string', default: '/usr/bin/chromium' },
    site: { type: 'string' },
    digests: { type: 'string' },
    only: { type: 'string' },
    artifacts: { type: 'string', default: tmpdir() },
  },
});
const here = dirname(fileURLToPath(import.meta.url));

// Serving: the site at /, the digest test programs and their page under /digests/.
const server = await serve((path) => {
  if (path === '/digests/digest.html') return join(here, 'digest.html');
  if (path.startsWith('/digests/')) return join(args.digests, path.slice('/digests/'.length));
  return siteFile(args.site, path);
});
const { origin } = server;
const chromium = await launchChromium(args.chromium);
const { browser } = chromium;

// A program's page, opened and running, with every console error and page error kept.
async function openPage(path, { touch = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 1100, deviceScaleFactor: 1, hasTouch: touch });
  const errors = [];
  const log = [];
  page.on('console', (message) => {
    log.push(message.text());
    if (message.type() === 'error') errors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => errors.push(`page: ${error.message ?? error}`));
  page.on('requestfailed', (request) => errors.push(`request: ${request.url()}`));
  await page.goto(origin + path, { waitUntil: 'load' });
  return { page, errors, log };
}

async function openProgram(name, options) {
  const opened = await openPage(`/${name}.html`, options);
  try {
    await opened.page.waitForSelector('body[data-state="running"]', { timeout: 30000 });
  } catch (error) {
    throw new Error(`${name} did not start: ${opened.errors.join('; ')} ${opened.log.join('; ')}`);
  }
  return opened;
}

// The canvas as it is on screen: { width, height, at(x, y) -> [r, g, b] }.
async function frame(page) {
  const canvas = await page.$('#canvas');
  const png = await canvas.screenshot({ encoding: 'base64' });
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

// The colour tests of the X end-to-end tests.
const isFire = ([r, g]) => r >= 140 && g >= 24;
const isClothBlue = ([r, g, b]) => b >= 60 && b > 2 * r && b > 2 * g;
const isSpringRed = ([r, g, b]) => r >= 60 && g <= 8 && b <= 8;
const isGrey = (c) => Math.min(...c) >= 25 && Math.max(...c) - Math.min(...c) <= 12;

// Count, bounds and mean position of the pixels that pass `test` in [x0, x1) x [y0, y1).
function measure(f, test, [x0, y0, x1, y1] = [0, 0, f.width, f.height]) {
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

const coverage = (f, test, [x0, y0, x1, y1]) =>
  measure(f, test, [x0, y0, x1, y1]).count / ((x1 - x0) * (y1 - y0));

// Polls frames until `condition` holds for one, or fails with `what` after the deadline. The
// deadlines are long: the scenes advance one step per drawn frame, and a loaded machine draws few.
async function waitForFrame(page, what, condition, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await frame(page);
    const result = condition(last);
    if (result) return last;
  }
  const file = join(args.artifacts, `browser-test-${what.replace(/[^a-z0-9]+/gi, '-')}.png`);
  if (last) writeFileSync(file, Buffer.from(last.png, 'base64'));
  throw new Error(`timed out waiting for ${what} (last frame: ${file})`);
}

// Frames the program draws per second, counted over `ms` after each display callback.
async function framesPerSecond(page, ms = 3000) {
  return page.evaluate((span) => new Promise((resolve) => {
    let frames = 0;
    Module.postMainLoop = () => { frames++; };
    setTimeout(() => {
      Module.postMainLoop = null;
      resolve((frames * 1000) / span);
    }, span);
  }), ms);
}

// The fires' centre, averaged over a few frames: the flames flicker.
async function fireCentre(page) {
  let sum = 0;
  for (let i = 0; i < 4; i++) {
    const f = await waitForFrame(page, 'the fires', (g) => measure(g, isFire).count >= kSomeFire);
    sum += measure(f, isFire).meanX;
  }
  return sum / 4;
}

// As on the desktop: 100 pixels right turn the view about 4.5 degrees right, and the fires move
// about 47 pixels left; the same movement back brings them back.
async function expectTurnAndBack(page, right, back) {
  const before = await fireCentre(page);
  await right();
  await sleep(300);
  const shift = before - (await fireCentre(page));
  if (!(shift >= 30 && shift <= 65)) throw new Error(`the fires moved ${shift} pixels left`);
  await back();
  await sleep(300);
  const after = await fireCentre(page);
  if (Math.abs(after - before) > 10) throw new Error(`the fires came back to ${after}, not ${before}`);
}

// After a short flight towards the fires (the eye about two units closer): the fires' base has
// dropped from `base`, and it stays where it is, as the flight has stopped.
async function expectFlightStopped(page, base, what) {
  await sleep(200);
  const stopped = measure(await frame(page), isFire);
  await sleep(700);
  const later = measure(await frame(page), isFire);
  // Out of view: the eye flew on past the fires.
  if (stopped.count < kSomeFire || later.count < kSomeFire ||
      Math.abs(later.maxY - stopped.maxY) > 6) {
    throw new Error(`${what}: the eye flew on (fires' base ${base}, ${stopped.maxY}, ${later.maxY})`);
  }
  if (stopped.maxY < base + 10) {
    throw new Error(`${what}: the eye did not move (fires' base ${base} -> ${stopped.maxY})`);
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Sends a key to the page as the keyboard does: GLUT reads keyCode from the window's events.
async function tap(page, key) {
  await page.keyboard.press(key);
}

function noErrors({ errors }) {
  if (errors.length) throw new Error(`errors in the page:\n  ${errors.join('\n  ')}`);
}

// ---------------------------------------------------------------------------------------------
// The checks.

// Regions of the 500 x 500 cloth scene (tests/e2e/loom_scene.cpp).
const kLeftOfCloth = [145, 220, 215, 380];
const kBelowHangingCloth = [140, 410, 360, 450];

// Regions of the fire scene at start (tests/e2e/emberfield_e2e_test.cpp).
const kBigFire = [490, 380, 535, 520];
const kKeyThreeFire = [605, 380, 665, 520];
const kFrameRateText = [15, 5, 110, 28];
const kSomeFire = 100;

const checks = {
  async index() {
    const opened = await openPage('/');
    const { page } = opened;
    const cards = await page.$$eval('section.program', (sections) => sections.map((s) => ({
      name: s.id,
      link: s.querySelector('a').getAttribute('href'),
      picture: s.querySelector('img').naturalWidth > 0,
      keys: s.querySelectorAll('table.keys tr').length,
    })));
    const names = cards.map((c) => c.name).join(' ');
    if (names !== 'emberloom plainloom emberfield') throw new Error(`programs listed: ${names}`);
    for (const c of cards) {
      if (!c.picture || c.keys < 5 || c.link !== `${c.name}.html`) {
        throw new Error(`${c.name}: ${JSON.stringify(c)}`);
      }
    }
    noErrors(opened);
    await page.close();
  },

  async emberloomBurnsAndPrintsItsFrameRate() {
    const opened = await openProgram('emberloom');
    const { page } = opened;
    const size = await page.$eval('#canvas', (c) => [c.width, c.height].join('x'));
    if (size !== '500x500') throw new Error(`canvas ${size}`);
    await waitForFrame(page, 'the whole cloth, blue', (f) =>
      coverage(f, isClothBlue, [150, 220, 320, 380]) >= 0.85);
    await waitForFrame(page, 'fire at the top right corner', (f) => {
      const fire = measure(f, isFire);
      return fire.count >= 30 && fire.minX >= 260 && fire.maxY <= 220;
    });
    // The frame-rate line: in the console, and under the canvas.
    await page.waitForFunction(() => document.querySelector('#fps').textContent !== '',
      { timeout: 10000 });
    const shown = Number(await page.$eval('#fps', (o) => o.textContent));
    if (!(shown > 0) || !opened.log.some((line) => Number(line) > 0)) {
      throw new Error(`frame rate: shown ${shown}, console ${opened.log.slice(-3)}`);
    }
    console.log(`    emberloom: ${shown.toFixed(1)} frames per second`);
    noErrors(opened);
    await page.close();
  },

  async plainloomNeverBurnsAndShowsItsSprings() {
    const opened = await openProgram('plainloom');
    const { page } = opened;
    await waitForFrame(page, 'the surface', (f) =>
      coverage(f, isClothBlue, kLeftOfCloth) >= 0.6 &&
      coverage(f, isSpringRed, kLeftOfCloth) <= 0.02);
    await sleep(1000);
    if (measure(await frame(page), isFire).count !== 0) throw new Error('plainloom burns');
    await tap(page, 's');
    await waitForFrame(page, 'the springs as red lines', (f) =>
      coverage(f, isSpringRed, kLeftOfCloth) >= 0.08 &&
      coverage(f, isClothBlue, kLeftOfCloth) <= 0.02);
    noErrors(opened);
    await page.close();
  },

  async aLayoutKeyReLaysTheCloth() {
    const opened = await openProgram('emberloom');
    const { page } = opened;
    await waitForFrame(page, 'the whole cloth', (f) =>
      coverage(f, isClothBlue, [150, 220, 320, 380]) >= 0.85);
    // Layout 7: the top row cut right across, so the lower part falls.
    await tap(page, '7');
    await waitForFrame(page, 'the cloth cut in two', (f) =>
      coverage(f, isClothBlue, [150, 300, 340, 380]) < 0.02 &&
      coverage(f, isClothBlue, [150, 140, 320, 220]) >= 0.85 &&
      measure(f, isClothBlue, kBelowHangingCloth).count >= 1000);
    noErrors(opened);
    await page.close();
  },

  async aKeyButtonActsAsItsKey() {
    const opened = await openProgram('plainloom');
    const { page } = opened;
    await waitForFrame(page, 'the surface', (f) => coverage(f, isClothBlue, kLeftOfCloth) >= 0.6);
    await page.click('#keys button[data-key="S"]');
    await waitForFrame(page, 'the springs after the S button', (f) =>
      coverage(f, isSpringRed, kLeftOfCloth) >= 0.08);
    noErrors(opened);
    await page.close();
  },

  async aMovementKeyButtonFliesWhileHeld() {
    const opened = await openProgram('emberfield');
    const { page } = opened;
    const start = await waitForFrame(page, 'the fires', (f) =>
      measure(f, isFire).count >= kSomeFire);
    const button = await (await page.$('#keys button[data-key="W"]')).boundingBox();
    await page.mouse.move(button.x + button.width / 2, button.y + button.height / 2);
    await page.mouse.down();
    await sleep(150);
    await page.mouse.up();
    await expectFlightStopped(page, measure(start, isFire).maxY, 'the W button held and let go');
    noErrors(opened);
    await page.close();
  },

  async emberfieldFiresTextAndKeyThree() {
    const opened = await openProgram('emberfield');
    const { page } = opened;
    const size = await page.$eval('#canvas', (c) => [c.width, c.height].join('x'));
    if (size !== '1024x768') throw new Error(`canvas ${size}`);
    await waitForFrame(page, 'the start-up fires', (f) =>
      measure(f, isFire, kBigFire).count >= kSomeFire);
    await waitForFrame(page, 'the frame-rate text', (f) =>
      measure(f, isGrey, kFrameRateText).count >= 50);
    const rate = await framesPerSecond(page);
    console.log(`    emberfield: ${rate.toFixed(1)} frames per second at start`);
    await tap(page, '3');
    await waitForFrame(page, 'the big fire of key 3', (f) =>
      measure(f, isFire, kKeyThreeFire).count >= kSomeFire);
    noErrors(opened);
    await page.close();
  },

  async keyFiveLightsNineFiresAbove() {
    const opened = await openProgram('emberfield');
    const { page } = opened;
    await waitForFrame(page, 'the start-up fires', (f) => measure(f, isFire).count >= kSomeFire);
    // As on the desktop: the nine fires burn about ten units up, out of the start view. Look up
    // about 40 degrees (the pointer 750 pixels up, under the lock); the fires at the origin leave
    // the view.
    const box = await (await page.$('#canvas')).boundingBox();
    const x = box.x + 500;
    const bottom = box.y + 760;
    await page.mouse.click(x, bottom);
    await page.waitForFunction(() => document.pointerLockElement !== null, { timeout: 5000 });
    for (let i = 1; i <= 30; i++) await page.mouse.move(x, bottom - 25 * i);
    await waitForFrame(page, 'no fire in view, looking up', (f) => measure(f, isFire).count === 0);
    await tap(page, '3');
    await tap(page, '5');
    await waitForFrame(page, 'the nine fires of key 5', (f) =>
      measure(f, isFire).count >= 3 * kSomeFire);
    await sleep(2000);
    const rate = await framesPerSecond(page);
    console.log(`    emberfield: ${rate.toFixed(1)} frames per second after keys 3 and 5`);
    noErrors(opened);
    await page.close();
  },

  async mouseUnderPointerLockTurnsTheView() {
    const opened = await openProgram('emberfield');
    const { page } = opened;
    const box = await (await page.$('#canvas')).boundingBox();
    const x = box.x + 300;
    const y = box.y + 300;
    await page.mouse.move(x, y);
    await page.mouse.click(x, y);
    await page.waitForFunction(() => document.pointerLockElement !== null, { timeout: 5000 });
    // The pointer from x0 to x1 in ten steps; under the lock only the movement counts.
    const sweep = async (x0, x1) => {
      for (let i = 1; i <= 10; i++) await page.mouse.move(x0 + ((x1 - x0) * i) / 10, y);
    };
    await expectTurnAndBack(page, () => sweep(x, x + 100), () => sweep(x + 100, x));
    noErrors(opened);
    await page.close();
  },

  async dragOnATouchScreenTurnsTheView() {
    const opened = await openProgram('emberfield', { touch: true });
    const { page } = opened;
    const box = await (await page.$('#canvas')).boundingBox();
    const x = box.x + 300;
    const y = box.y + 300;
    const drag = async (x0, x1) => {
      await page.touchscreen.touchStart(x0, y);
      for (let i = 1; i <= 10; i++) await page.touchscreen.touchMove(x0 + ((x1 - x0) * i) / 10, y);
      await page.touchscreen.touchEnd();
    };
    await expectTurnAndBack(page, () => drag(x, x + 100), () => drag(x + 100, x));
    noErrors(opened);
    await page.close();
  },

  async focusLossOrAHiddenPageStopsTheFlight() {
    // The window losing the keyboard, and the page hidden (another tab, a minimised window):
    // either way a key held then never comes up, so the flight must stop by itself.
    const ways = {
      blur: () => window.dispatchEvent(new FocusEvent('blur')),
      hidden: () => {
        Object.defineProperty(document, 'hidden', { value: true, configurable: true });
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      },
    };
    for (const [way, leave] of Object.entries(ways)) {
      const opened = await openProgram('emberfield');
      const { page } = opened;
      const start = await waitForFrame(page, 'the fires', (f) =>
        measure(f, isFire).count >= kSomeFire);
      const base = measure(start, isFire).maxY;
      // W held brings the eye closer, about 13 units a second: the fires' base drops on screen.
      await page.keyboard.down('w');
      await sleep(150);
      await page.evaluate(leave);
      await expectFlightStopped(page, base, `${way} with W held`);
      await page.keyboard.up('w');
      noErrors(opened);
      await page.close();
    }
  },

  async escapeEndsEachProgram() {
    for (const name of ['emberloom', 'plainloom', 'emberfield']) {
      const opened = await openProgram(name);
      const { page } = opened;
      await sleep(500);
      await tap(page, 'Escape');
      await page.waitForSelector('body[data-state="ended"]', { timeout: 5000 });
      const status = await page.$eval('#status', (s) => s.textContent);
      if (!/ended/.test(status) || !/Reload/.test(status)) throw new Error(`status: ${status}`);
      // The loop has stopped: the picture stays as it is.
      const a = await (await page.$('#canvas')).screenshot({ encoding: 'base64' });
      await sleep(400);
      const b = await (await page.$('#canvas')).screenshot({ encoding: 'base64' });
      if (a !== b) throw new Error(`${name} still draws after Escape`);
      noErrors(opened);
      await page.close();
    }
  },

  async statesInTheBrowserEqualTheDesktopDigests() {
    for (const test of ['web_cloth_digest_test', 'web_field_digest_test']) {
      const opened = await openPage(`/digests/digest.html?test=${test}`);
      const { page } = opened;
      await page.waitForFunction(() => window.digestResult !== undefined, { timeout: 120000 });
      const result = await page.evaluate(() => window.digestResult);
      if (result.status !== 0 || !/\[  PASSED  \] 1 test/.test(result.output)) {
        throw new Error(`${test} in the browser:\n${result.output}`);
      }
      noErrors(opened);
      await page.close();
    }
  },
};

// ---------------------------------------------------------------------------------------------

let failed = 0;
try {
  const renderer = await (async () => {
    const page = await browser.newPage();
    const name = await page.evaluate(() => {
      const gl = document.createElement('canvas').getContext('webgl');
      const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      return gl ? gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) : 'none';
    });
    await page.close();
    return name;
  })();
  console.log(`${await browser.version()}, WebGL: ${renderer}`);
  for (const [name, check] of Object.entries(checks)) {
    if (args.only && !name.includes(args.only)) continue;
    const started = Date.now();
    try {
      await check();
      console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (error) {
      failed++;
      console.log(`FAIL ${name}: ${error.message}`);
    }
  }
} finally {
  await chromium.close();
  server.close();
}
console.log(failed ? `${failed} failed` : 'all passed');
process.exit(failed ? 1 : 0);
