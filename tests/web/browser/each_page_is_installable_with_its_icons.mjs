// The index and each program's page can be installed as an app: Chromium itself lists no
// installability error for them, their manifest names the site with icons of 192 and 512 pixels
// and a maskable one, and the page's icon (the tab's) is a real picture.
import { noErrors, openPage } from '../page_support.mjs';

export default async function (ctx) {
  for (const path of ['/', '/emberloom.html', '/plainloom.html', '/emberfield.html']) {
    const opened = await openPage(ctx, path);
    const { page } = opened;
    const session = await page.createCDPSession();
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    if (installabilityErrors.length) {
      throw new Error(`${path}: ${JSON.stringify(installabilityErrors)}`);
    }
    const found = await page.evaluate(async () => {
      const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href))
        .json();
      const size = async (href) => {
        const image = new Image();
        image.src = href;
        await image.decode();
        return `${image.naturalWidth}x${image.naturalHeight}`;
      };
      const icons = [];
      for (const icon of manifest.icons) {
        icons.push(`${icon.sizes} ${icon.purpose} ${await size(new URL(icon.src, location))}`);
      }
      const favicon = document.querySelector('link[rel=icon]');
      return { manifest, icons, favicon: `${favicon.sizes} ${await size(favicon.href)}`,
               description: document.querySelector('meta[name=description]').content };
    });
    const icons = found.icons.join(', ');
    if (icons !== '192x192 any 192x192, 512x512 any 512x512, 512x512 maskable 512x512') {
      throw new Error(`${path}: the manifest's icons: ${icons}`);
    }
    if (found.manifest.display !== 'standalone' || !found.manifest.short_name ||
        !/emberloom/.test(found.manifest.description)) {
      throw new Error(`${path}: the manifest: ${JSON.stringify(found.manifest)}`);
    }
    if (found.favicon !== '32x32 32x32') throw new Error(`${path}: the favicon: ${found.favicon}`);
    if (found.description.length < 40) {
      throw new Error(`${path}: the description: ${found.description}`);
    }
    noErrors(opened);
    await page.close();
  }
}
