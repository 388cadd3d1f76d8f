// Frames per second of one program page in Debian's Chromium, headless with software WebGL, beside
// those of a floor page, for scripts/fps-web.sh:
//
//   node page_fps.mjs --chromium PATH --site DIR --page PROGRAM[?QUERY] --seconds N
//                     [--from-frame F] [--uncapped]
//
// The page's frame meter (web/recorder/) counts the frames the program draws and the time its
// display callbacks take: the program's WebAssembly and the WebGL calls it makes, which Chromium
// only queues for its GPU process. Once the program has drawn F frames (a scene whose particles
// build up over their lifetimes is measured full) and two seconds more of warming up, it takes N
// one-second figures.
//
// The floor page is the least a page with that canvas can do: a canvas of the same size, shown at
// the same place and size, with a WebGL context of the same attributes, cleared with one triangle
// drawn on it each animation frame. It runs in the same browser right after the program, so that
// both see the same machine; the program's rate over the floor's is the share of the browser's
// best that it reaches.
//
// By default the browser paces its frames at its display rate (60 Hz), as it does for a visitor,
// and no page beats the floor. --uncapped lifts that limit, so that each page runs as fast as the
// browser draws it: figures that show what a frame costs, not what a visitor sees.
//
// One line: for the program and the floor, the median fps and the one-second figures; for the
// program also, per frame, the milliseconds in the display callback and outside it (the browser,
// its GPU process and software WebGL, and waiting for the display); then the ratio of the medians.

import { parseArgs } from 'node:util';
// The server and Chromium as the browser tests set them up (puppeteer-core as they pin it).
import { kViewport, launchChromium, serve, siteFile } from '../tests/web/chromium.mjs';

const { values: args } = parseArgs({
  options: {
    chromium: { type: 'string', default: '/usr/bin/chromium' },
    site: { type: 'string' },
    page: { type: 'string' },
    seconds: { type: 'string', default: '10' },
    'from-frame': { type: 'string', default: '0' },
    uncapped: { type: 'boolean', default: false },
  },
});
const seconds = Number(args.seconds);
const fromFrame = Number(args['from-frame']);

// The page's frame meter once it has counted `from` frames, after two seconds of warming up: n
// one-second differences.
const sample = (page, n, from = 0) => page.evaluate(async (n, from) => {
  const meter = window.emberFrameMeter;
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  while (meter.frames < from) await new Promise((resolve) => requestAnimationFrame(resolve));
  await sleep(2000);
  const taken = [];
  let last = { frames: meter.frames, displayMs: meter.displayMs, at: performance.now() };
  for (let i = 0; i < n; i++) {
    await sleep(1000);
    const now = { frames: meter.frames, displayMs: meter.displayMs, at: performance.now() };
    taken.push({ frames: now.frames - last.frames, displayMs: now.displayMs - last.displayMs,
      ms: now.at - last.at });
    last = now;
  }
  return taken;
}, n, from);

function summary(samples) {
  const rates = samples.map((s) => (s.frames * 1000) / s.ms);
  const sorted = [...rates].sort((a, b) => a - b);
  const frames = Math.max(samples.reduce((n, s) => n + s.frames, 0), 1);
  const display = samples.reduce((t, s) => t + s.displayMs, 0) / frames;
  const total = samples.reduce((t, s) => t + s.ms, 0) / frames;
  const median = sorted[Math.floor((sorted.length - 1) / 2)];
  return {
    median,
    text: `median ${median.toFixed(0)} fps` +
      ` (per second: ${rates.map((r) => r.toFixed(0)).join(' ')})`,
    display,
    outside: total - display,
  };
}

// The program's canvas as the page shows it, and its context's attributes.
const canvasOf = (page) => page.evaluate(() => {
  const canvas = document.getElementById('canvas');
  const box = canvas.getBoundingClientRect();
  const context = canvas.getContext('webgl') ?? canvas.getContext('webgl2');
  return {
    width: canvas.width, height: canvas.height,
    left: box.left + window.scrollX, top: box.top + window.scrollY,
    cssWidth: box.width, cssHeight: box.height,
    attributes: context.getContextAttributes(),
  };
});

// Clears and draws one triangle each animation frame, counting the frames as the program's
// meter does.
const floorPage = (c) => `<!doctype html>
<html><head><meta charset="utf-8"><title>floor</title></head>
<body style="margin:0;background:#111">
<canvas id="canvas" width="${c.width}" height="${c.height}" style="display:block;position:absolute;
  left:${c.left}px;top:${c.top}px;width:${c.cssWidth}px;height:${c.cssHeight}px;
  box-shadow:0 0 0 1px #333"></canvas>
<script>
const gl = document.getElementById('canvas').getContext('webgl', ${JSON.stringify(c.attributes)});
const shader = (type, source) => {
  const s = gl.createShader(type);
  gl.shaderSource(s, source);
  gl.compileShader(s);
  return s;
};
const program = gl.createProgram();
gl.attachShader(program, shader(gl.VERTEX_SHADER,
  'attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }'));
gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
  'precision mediump float; void main() { gl_FragColor = vec4(1.0, 0.5, 0.0, 1.0); }'));
gl.linkProgram(program);
gl.useProgram(program);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-0.5, -0.5, 0.5, -0.5, 0.0, 0.5]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
window.emberFrameMeter = { frames: 0, displayMs: 0 };
const frame = () => {
  const start = performance.now();
  gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  gl.drawArrays(gl.TRIANGLES, 0, 3);
  window.emberFrameMeter.frames++;
  window.emberFrameMeter.displayMs += performance.now() - start;
  requestAnimationFrame(frame);
};
requestAnimationFrame(frame);
</script>
</body></html>`;

const server = await serve((path) => siteFile(args.site, path));
// Without the display's pacing and the GPU's vertical sync, requestAnimationFrame runs as fast as
// the browser draws.
const chromium = await launchChromium(args.chromium,
  args.uncapped ? ['--disable-gpu-vsync', '--disable-frame-rate-limit'] : []);
const browser = chromium.browser;
let status = 0;
try {
  const page = await browser.newPage();
  await page.setViewport(kViewport);
  const [program, query] = args.page.split('?');
  await page.goto(`${server.origin}/${program}.html${query ? '?' + query : ''}`,
    { waitUntil: 'load' });
  await page.waitForSelector('body[data-state="running"]', { timeout: 60000 });
  const scene = summary(await sample(page, seconds, fromFrame));
  const canvas = await canvasOf(page);
  await page.close();

  const floor = await browser.newPage();
  await floor.setViewport(kViewport);
  await floor.setContent(floorPage(canvas), { waitUntil: 'load' });
  const base = summary(await sample(floor, seconds));
  await floor.close();

  console.log(`${scene.text}; per frame ${scene.display.toFixed(2)} ms in the display callback,` +
    ` ${scene.outside.toFixed(2)} ms outside; floor ${canvas.width} x ${canvas.height}` +
    ` ${base.text}; ratio ${(scene.median / base.median).toFixed(2)}`);
} catch (error) {
  console.error(`page_fps: ${args.page}: ${error.message}`);
  status = 1;
} finally {
  await chromium.close();
  server.close();
}
process.exit(status);
