// The index and each program's page on a phone held upright and sideways, a tablet and a desktop
// window: nothing wider than the screen, every button and link a touch target of 44 x 44 CSS
// pixels at least with room between them, and, held sideways or in a wide window, the canvas
// wholly in view without scrolling and the key buttons beside it. Each page's screenshot is left
// in the artifacts folder.
import { join } from 'node:path';
import {
  kProgramNames, noErrors, openPage, openProgram, waitFrames,
} from '../page_support.mjs';

const kScreens = [
  { width: 390, height: 844, touch: true },
  { width: 844, height: 390, touch: true },
  { width: 768, height: 1024, touch: true },
  { width: 1280, height: 1000, touch: false },
];
const kTarget = 44;
const kGap = 4;

// Where the page's parts are, in CSS pixels of the viewport, before any scrolling.
const layout = (page) => page.evaluate(() => {
  const box = (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width,
             height: r.height, what: e.textContent.trim() || e.getAttribute('href') };
  };
  const canvas = document.getElementById('canvas');
  const keys = document.getElementById('keys');
  return {
    width: innerWidth, height: innerHeight, scrollWidth: document.documentElement.scrollWidth,
    // A hidden one (the model export of a program that has none) is no target.
    targets: [...document.querySelectorAll('a, button')].filter((e) => e.checkVisibility())
      .map(box),
    canvas: canvas && box(canvas), keys: keys && box(keys),
  };
});

function check(where, l) {
  if (l.scrollWidth > l.width) throw new Error(`${where}: ${l.scrollWidth} pixels wide`);
  for (const t of l.targets) {
    if (t.width < kTarget || t.height < kTarget) {
      throw new Error(`${where}: '${t.what}' is ${t.width} x ${t.height}`);
    }
  }
  for (const [i, a] of l.targets.entries()) {
    for (const b of l.targets.slice(i + 1)) {
      const apart = Math.max(b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom);
      if (apart < kGap) throw new Error(`${where}: '${a.what}' and '${b.what}' ${apart} pixels apart`);
    }
  }
  if (!l.canvas) return;
  const c = l.canvas;
  if (c.left < 0 || c.right > l.width) throw new Error(`${where}: the canvas spans ${c.left}-${c.right}`);
  if (l.width > l.height) {
    if (c.top < 0 || c.bottom > l.height) {
      throw new Error(`${where}: the canvas spans y ${c.top}-${c.bottom}, the window ${l.height}`);
    }
    if (l.keys.left < c.right) throw new Error(`${where}: the keys are not beside the canvas`);
  }
}

export default async function (ctx) {
  for (const { width, height, touch } of kScreens) {
    const viewport = { width, height, deviceScaleFactor: 1, isMobile: touch, hasTouch: touch };
    for (const name of ['index', ...kProgramNames]) {
      const where = `${name} at ${width} x ${height}`;
      const opened = name === 'index' ? await openPage(ctx, '/', { viewport })
        : await openProgram(ctx, name, { viewport });
      const { page } = opened;
      if (name !== 'index') await waitFrames(page, 5);
      await page.screenshot({ path: join(ctx.artifacts, `layout-${name}-${width}x${height}.png`) });
      check(where, await layout(page));
      noErrors(opened);
      await page.close();
    }
  }
}
