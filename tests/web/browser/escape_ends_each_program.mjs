// Escape ends each program: the page says so, and the picture stays as it is.
import {
  kProgramNames, noErrors, openProgram, waitBrowserFrames, waitFrames,
} from '../page_support.mjs';

export default async function (ctx) {
  for (const name of kProgramNames) {
    const opened = await openProgram(ctx, name);
    const { page } = opened;
    await waitFrames(page, 30);
    await page.keyboard.press('Escape');
    await page.waitForSelector('body[data-state="ended"]', { timeout: 0 });
    const status = await page.$eval('#status', (s) => s.textContent);
    if (!/ended/.test(status) || !/Reload/.test(status)) throw new Error(`status: ${status}`);
    // The loop has stopped: over 20 of the browser's frames the picture stays as it is.
    const a = await (await page.$('#canvas')).screenshot({ encoding: 'base64' });
    await waitBrowserFrames(page, 20);
    const b = await (await page.$('#canvas')).screenshot({ encoding: 'base64' });
    if (a !== b) throw new Error(`${name} still draws after Escape`);
    noErrors(opened);
    await page.close();
  }
}
