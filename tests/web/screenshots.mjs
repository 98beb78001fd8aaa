// Takes the web build's pictures in Chromium: the README's screenshots, the page after the chase
// with the reward window beside the main window and the About window cascaded over them, and the
// page on a phone, upright in the middle of the chase and sideways after it; and the link preview,
// the main window as it opens, 1200 x 630.
// Usage: node tests/web/screenshots.mjs SITE FOLDER PREVIEW
import path from "node:path";
import { mkdirSync, writeFileSync } from "node:fs";
import { serve } from "../../platform/web/export/serve.mjs";
import { launch } from "./engines/index.mjs";
import { MAIN, cellAt, clickCell, emptyCell, frameOf, layout, waitForMain } from "./harness.mjs";

const [site, folder, preview] = process.argv.slice(2).map((p) => path.resolve(p));
mkdirSync(folder, { recursive: true });
const server = await serve(site);
const engine = await launch("chromium");
try {
  let page = await engine.open(server.url, { width: 1000, height: 560 });
  await waitForMain(page);
  for (const [, column, row] of layout.walk) await clickCell(page, column, row);
  await clickCell(page, ...emptyCell); // the main window to the front, for its shortcut
  await page.press("Control+s");
  writeFileSync(path.join(folder, "web-page.png"), await page.screenshot());
  console.log("wrote web-page.png");
  await page.close();

  // A phone of 390 x 844 at 2 device pixels to the pixel, played by touch: upright after five
  // presses, then sideways once the reward window has opened.
  page = await engine.open(server.url, { width: 390, height: 844, scale: 2, touch: true });
  await waitForMain(page);
  for (const [number, [, column, row]] of layout.walk.entries()) {
    if (number === 5) {
      writeFileSync(path.join(folder, "web-phone-upright.png"), await page.screenshot());
      console.log("wrote web-phone-upright.png");
    }
    await page.tap(...(await cellAt(page, column, row)));
  }
  await page.resize(844, 390);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  writeFileSync(path.join(folder, "web-phone-sideways.png"), await page.screenshot());
  console.log("wrote web-phone-sideways.png");
  await page.close();

  // 960 x 504 at 1.25 device pixels to the pixel: 1200 x 630, the main window in the middle of the
  // desktop, above the taskbar.
  page = await engine.open(server.url, { width: 960, height: 504, scale: 1.25 });
  await waitForMain(page);
  const frame = await frameOf(page, MAIN);
  const [width, height] = [frame.right - frame.left, frame.bottom - frame.top];
  const room = await page.evaluate(() => document.getElementById("screen").clientHeight);
  await page.drag(frame.left + 200, frame.top + 10, Math.round((960 - width) / 2 - frame.left),
    Math.round((room - height) / 2 - frame.top));
  await page.evaluate(() => document.activeElement.blur());
  writeFileSync(preview, await page.screenshot());
  console.log(`wrote ${path.basename(preview)}`);
  await page.close();
} finally {
  await engine.close();
  await server.stop();
}
