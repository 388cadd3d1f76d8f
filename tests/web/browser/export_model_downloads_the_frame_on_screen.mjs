// The cloth pages' Export model button downloads the frame on screen as an OBJ and its MTL, named
// after the program and the frame, whether clicked, pressed with Enter or Space, or tapped. In a
// frame-exact run stopped at its last frame, every export is that frame's, the same bytes each
// time; while plainloom runs, each export is a whole frame (its cloth never burns: every
// triangle of the grid). emberfield, which draws no cloth, has no such button.
// (tests/web/parity_test.mjs shows the OBJ to be record.sh's for the same frame.)
import { captureDownloads } from '../downloads.mjs';
import { noErrors, openPage, openProgram, waitFrames } from '../page_support.mjs';

const kGridTriangles = 2 * 19 * 19;
const kPhone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

const faces = (obj) => obj.split('\n').filter((line) => line.startsWith('f ')).length;
const note = (page) => page.$eval('#export-note', (e) => e.textContent);

// The two files of one export, checked against each other and the page's note; gives the OBJ.
async function exported(downloads, page, program, frame, what) {
  const files = await downloads.texts(page, what, 2);
  const name = `${program}-frame-${frame}`;
  const names = files.map((f) => f.name).join(' ');
  if (names !== `${name}.obj ${name}.mtl`) throw new Error(`${what}: downloaded ${names}`);
  const [obj, mtl] = files.map((f) => f.text);
  const triangles = faces(obj);
  if (!obj.includes(`\nmtllib ${name}.mtl\n`) || !mtl.startsWith('newmtl colour1\n')) {
    throw new Error(`${what}: the OBJ does not name its MTL, or the MTL has no material`);
  }
  const expected = `Frame ${frame}: ${triangles} triangles, in ${name}.obj and ${name}.mtl.`;
  if ((await note(page)) !== expected) throw new Error(`${what}: the note says "${await note(page)}"`);
  return obj;
}

export default async function (ctx) {
  const downloads = await captureDownloads(ctx.browser);
  try {

    // A frame-exact run stopped at frame 90: by mouse, then Enter and Space on the focused button.
    const frameExact = await openPage(ctx, '/emberloom.html?frame=90');
    const { page } = frameExact;
    await page.waitForFunction(() => window.emberRecording?.state === 'done', { timeout: 0 });
    await page.click('#export-model');
    const clicked = await exported(downloads, page, 'emberloom', 90, 'clicked');
    if (faces(clicked) === 0) throw new Error('the cloth at frame 90 has no triangle');
    for (const key of ['Enter', 'Space']) {
      await page.focus('#export-model');
      await page.keyboard.press(key);
      const again = await exported(downloads, page, 'emberloom', 90, key);
      if (again !== clicked) throw new Error(`${key}: another model of the same frame`);
    }
    noErrors(frameExact);
    await page.close();

    // Running, on a phone: a tap takes the frame then on screen, all of it.
    const running = await openProgram(ctx, 'plainloom', { viewport: kPhone });
    await waitFrames(running.page, 5);
    for (let i = 0; i < 2; i++) {
      await running.page.tap('#export-model');
      const [obj] = (await downloads.texts(running.page, `tap ${i + 1}`, 2)).map((f) => f.text);
      const frame = Number(/^Frame (\d+):/.exec(await note(running.page))?.[1]);
      if (!(frame >= 5) || !obj.includes(`mtllib plainloom-frame-${frame}.mtl`)) {
        throw new Error(`tap ${i + 1}: the note says "${await note(running.page)}"`);
      }
      if (faces(obj) !== kGridTriangles) {
        throw new Error(`tap ${i + 1}: ${faces(obj)} triangles at frame ${frame}, not the grid's`);
      }
      await waitFrames(running.page, 3);
    }
    noErrors(running);
    await running.page.close();

    const field = await openProgram(ctx, 'emberfield');
    if (await field.page.$eval('#model-tools', (e) => !e.hidden)) {
      throw new Error('emberfield offers a model export');
    }
    noErrors(field);
  } finally {
    await downloads.close();
  }
}
