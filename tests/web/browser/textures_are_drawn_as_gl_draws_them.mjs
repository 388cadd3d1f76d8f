// The web GL layer's textures in WebGL: the models library's textured drawing gives GL's pixels
// (tests/web/gl/texture_probe_web.cpp says which).
import { noErrors, openPage } from '../page_support.mjs';

export default async function (ctx) {
  const opened = await openPage(ctx, '/digests/digest.html?test=web_texture_probe');
  const { page } = opened;
  await page.waitForFunction(() => window.digestResult !== undefined, { timeout: 0 });
  const result = await page.evaluate(() => window.digestResult);
  console.log(result.output);
  if (result.status !== 0) throw new Error(`the texture probe in the browser:\n${result.output}`);
  noErrors(opened);
}
