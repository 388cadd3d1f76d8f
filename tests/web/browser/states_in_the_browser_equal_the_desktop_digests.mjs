// The state digest tests compiled to WebAssembly give the desktop's digests in the page too.
import { noErrors, openPage } from '../page_support.mjs';

export default async function (ctx) {
  for (const test of ['web_cloth_digest_test', 'web_field_digest_test']) {
    const opened = await openPage(ctx, `/digests/digest.html?test=${test}`);
    const { page } = opened;
    await page.waitForFunction(() => window.digestResult !== undefined, { timeout: 0 });
    const result = await page.evaluate(() => window.digestResult);
    if (result.status !== 0 || !/\[  PASSED  \] 1 test/.test(result.output)) {
      throw new Error(`${test} in the browser:\n${result.output}`);
    }
    noErrors(opened);
    await page.close();
  }
}
