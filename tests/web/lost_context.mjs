// Losing and restoring a page's WebGL context, as a driver reset or a crashed GPU process would,
// through WEBGL_lose_context on the canvas's context, the one the program draws with. The
// extension is kept from the loss: a lost context hands out none.

// Loses the context; resolves once the page has heard of it.
export async function loseContext(page) {
  await page.evaluate(() => new Promise((resolve) => {
    const canvas = document.getElementById('canvas');
    canvas.addEventListener('webglcontextlost', () => resolve(), { once: true });
    window.emberTestLoseContext = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
    window.emberTestLoseContext.loseContext();
  }));
}

// Gives it back; resolves once the page has heard of it.
export async function restoreContext(page) {
  await page.evaluate(() => new Promise((resolve) => {
    const canvas = document.getElementById('canvas');
    canvas.addEventListener('webglcontextrestored', () => resolve(), { once: true });
    window.emberTestLoseContext.restoreContext();
  }));
}
