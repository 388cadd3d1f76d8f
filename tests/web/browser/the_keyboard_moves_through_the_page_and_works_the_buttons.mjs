// The page works from the keyboard as any page does: Tab and Shift-Tab go from the link to the
// canvas, the page's own buttons and each key button in turn; each key button is named for its
// key and what it does; Enter and Space on a focused button send its key; and typed keys still
// reach the program while the canvas, or nothing in particular, has the focus.
import {
  coverage, frame, isClothBlue, isSpringRed, kLeftOfCloth, noErrors, openProgram, waitForFrame,
  waitFrames,
} from '../page_support.mjs';

const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  if (e === document.body) return 'body';
  return e.id ? `#${e.id}` : `${e.tagName.toLowerCase()} ${e.dataset.key ?? e.getAttribute('href')}`;
});

const springs = (f) => coverage(f, isSpringRed, kLeftOfCloth) >= 0.08 &&
  coverage(f, isClothBlue, kLeftOfCloth) <= 0.02;
const surface = (f) => coverage(f, isClothBlue, kLeftOfCloth) >= 0.6 &&
  coverage(f, isSpringRed, kLeftOfCloth) <= 0.02;

// Presses Tab until the focus is on `target`, checking the order on the way.
async function tabTo(page, order, target) {
  for (const expected of order) {
    await page.keyboard.press('Tab');
    const now = await focused(page);
    if (now !== expected) throw new Error(`Tab went to ${now}, not ${expected}`);
    if (now === target) return;
  }
  throw new Error(`${target} is not in the Tab order`);
}

export default async function (ctx) {
  const opened = await openProgram(ctx, 'plainloom');
  const { page } = opened;
  await waitForFrame(ctx, page, 'the surface', surface);

  // The order: the link back, the canvas, the full-screen button, the page's actions, the
  // replay's, the model export, then every key button as the page lists them.
  const keys = await page.evaluate(() => emberProgram('plainloom').keys);
  const order = ['a index.html', '#canvas', '#fullscreen', '#save-picture', '#record-clip',
                 '#save-replay', '#copy-link', '#open-replay', '#export-model',
                 ...keys.map((k) => `button ${k.label}`)];
  await tabTo(page, order, order[order.length - 1]);
  await page.keyboard.down('Shift');
  for (const expected of order.slice(0, -1).reverse()) {
    await page.keyboard.press('Tab');
    const now = await focused(page);
    if (now !== expected) throw new Error(`Shift-Tab went to ${now}, not ${expected}`);
  }
  await page.keyboard.up('Shift');

  // Each button's accessible name, as the browser computes it.
  const tree = await page.accessibility.snapshot({ interestingOnly: true });
  const names = [];
  const walk = (node) => {
    if (node.role === 'button') names.push(node.name);
    (node.children ?? []).forEach(walk);
  };
  walk(tree);
  const expectedNames = ['Full screen', 'Save picture', 'Record clip', 'Save replay', 'Copy link',
                         'Open replay', 'Export model', ...keys.map((k) => `${k.label}: ${k.what}`)];
  if (JSON.stringify(names) !== JSON.stringify(expectedNames)) {
    throw new Error(`button names: ${JSON.stringify(names)}`);
  }
  if (!names.includes('S: springs view on or off (red lines instead of the surface)')) {
    throw new Error(`no S button named for what it does: ${names.join('; ')}`);
  }

  // Enter on the focused S button shows the springs; Space hides them again. The focus stays on
  // the button, and the page does not scroll on Space.
  await tabTo(page, order.slice(1), 'button S');
  await page.keyboard.press('Enter');
  await waitForFrame(ctx, page, 'the springs after Enter on the S button', springs);
  const scrolled = await page.evaluate(() => window.scrollY);
  await page.keyboard.press('Space');
  await waitForFrame(ctx, page, 'the surface after Space on the S button', surface);
  if ((await focused(page)) !== 'button S') throw new Error('the S button lost the focus');
  if ((await page.evaluate(() => window.scrollY)) !== scrolled) throw new Error('Space scrolled');

  // A key typed while a button has the focus is the button's, not the program's.
  await page.keyboard.press('KeyS');
  await waitFrames(page, 10);
  if (!surface(await frame(page))) throw new Error('s on a focused button reached the program');

  // A click on the canvas gives it the focus, and the program hears the keys typed then.
  const box = await (await page.$('#canvas')).boundingBox();
  await page.mouse.click(box.x + 20, box.y + 20);
  if ((await focused(page)) !== '#canvas') throw new Error(`a click focused ${await focused(page)}`);
  await page.keyboard.press('KeyS');
  await waitForFrame(ctx, page, 'the springs after s on the canvas', springs);

  // With nothing focused the program has the keyboard too.
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press('KeyS');
  await waitForFrame(ctx, page, 'the surface after s on the page', surface);
  noErrors(opened);
}
