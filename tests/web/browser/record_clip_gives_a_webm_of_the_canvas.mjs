// Each program page's Record clip button, pressed by the mouse, the keyboard (Tab to it, Enter to
// start and Space to stop) or a touch, records the canvas while the program draws: the button
// then reads "Stop clip" and a red mark says "Recording" with the time, and the second press
// offers a WebM of the canvas's size with frames in it, named for the program and the frame it
// started at. A click or a tap leaves the focus on the canvas. The program's end (Esc) also stops
// the clip and offers it.
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { captureDownloads } from '../downloads.mjs';
import { noErrors, openProgram, waitFrames, windowSize } from '../page_support.mjs';

const tabTo = async (page, id) => {
  for (let i = 0; i < 4 && (await page.evaluate(() => document.activeElement.id)) !== id; i++) {
    await page.keyboard.press('Tab');
  }
};

const kWays = [
  { program: 'emberloom', how: 'mouse', start: (page) => page.click('#record-clip'),
    stop: (page) => page.click('#record-clip') },
  { program: 'emberfield', how: 'keyboard', start: async (page) => {
    await tabTo(page, 'record-clip');
    await page.keyboard.press('Enter');
  }, stop: (page) => page.keyboard.press('Space') },
  { program: 'plainloom', how: 'touch', touch: true, start: (page) => page.tap('#record-clip'),
    stop: (page) => page.tap('#record-clip') },
  { program: 'emberloom', how: 'Esc, which ends the program',
    start: (page) => page.click('#record-clip'), stop: (page) => page.keyboard.press('Escape') },
];

const controls = (page) => page.evaluate(() => ({
  button: document.getElementById('record-clip').textContent,
  mark: document.getElementById('recording-mark').hidden ? null
    : document.getElementById('recording-mark').textContent,
  focus: document.activeElement.id,
}));

// The clip's frames and size as ffprobe reads them.
function probe(ctx, bytes, what) {
  const file = join(ctx.artifacts, `browser-test-${what.replace(/[^a-z0-9]+/gi, '-')}.webm`);
  writeFileSync(file, bytes);
  const out = JSON.parse(execFileSync('ffprobe', ['-v', 'error', '-count_frames',
    '-select_streams', 'v:0', '-show_entries', 'stream=codec_name,width,height,nb_read_frames',
    '-show_entries', 'format=format_name', '-of', 'json', file], { encoding: 'utf8' }));
  const stream = out.streams?.[0] ?? {};
  return { format: out.format?.format_name, size: `${stream.width}x${stream.height}`,
           frames: Number(stream.nb_read_frames ?? 0), file };
}

export default async function (ctx) {
  const downloads = await captureDownloads(ctx.browser);
  try {
    for (const { program, how, touch, start, stop } of kWays) {
      const what = `${program}'s clip by ${how}`;
      const opened = await openProgram(ctx, program, { touch });
      const { page } = opened;
      await page.focus('#canvas');
      await waitFrames(page, 5);
      await start(page);
      const recording = await controls(page);
      if (recording.button !== 'Stop clip' || !/^Recording [0-9]+:[0-9]{2}$/.test(recording.mark)) {
        throw new Error(`${what}: recording shows '${recording.button}', mark '${recording.mark}'`);
      }
      const expectedFocus = how === 'keyboard' ? 'record-clip' : 'canvas';
      if (recording.focus !== expectedFocus) {
        throw new Error(`${what}: the focus went to #${recording.focus}`);
      }
      await waitFrames(page, 15);
      await stop(page);
      const { name, bytes } = await downloads.next(page, what);

      const stopped = await controls(page);
      if (stopped.button !== 'Record clip' || stopped.mark !== null) {
        throw new Error(`${what}: stopped shows '${stopped.button}', mark '${stopped.mark}'`);
      }
      if (!new RegExp(`^${program}-clip-[0-9]+\\.webm$`).test(name ?? '')) {
        throw new Error(`${what}: named '${name}'`);
      }
      // A WebM file starts with the EBML header's id.
      if (!bytes.subarray(0, 4).equals(Buffer.from([0x1a, 0x45, 0xdf, 0xa3]))) {
        throw new Error(`${what}: ${name} has no EBML header`);
      }
      const clip = probe(ctx, bytes, what);
      if (!/webm/.test(clip.format) || clip.size !== windowSize(program) || clip.frames < 3) {
        throw new Error(`${what}: ${clip.format}, ${clip.size}, ${clip.frames} frames ` +
                        `(${clip.file})`);
      }
      noErrors(opened);
      await page.close();
    }
  } finally {
    await downloads.close();
  }
}
