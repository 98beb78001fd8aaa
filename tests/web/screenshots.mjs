// Takes the README's screenshot of the web build in Chromium: the page after the chase, with the
// reward window beside the main window and the About window cascaded over them.
// Usage: node tests/web/screenshots.mjs SITE FOLDER
import path from "node:path";
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { launch, open, serve } from "./browser.mjs";

const [site, folder] = process.argv.slice(2).map((p) => path.resolve(p));
const here = path.dirname(fileURLToPath(import.meta.url));
const layout = JSON.parse(readFileSync(path.join(here, "..", "e2e", "chase.json")));
const server = await serve(site);
const browser = await launch();
try {
  const page = await open(browser, server.url, { width: 1000, height: 560 });
  await page.waitForFunction(() => document.querySelector("#desktop > .window:not([hidden])")
    && document.fonts.status === "loaded");
  const client = await page.$eval("#desktop .client", (c) => {
    const box = c.getBoundingClientRect();
    return { left: box.left, top: box.top };
  });
  const [width, height] = layout.button;
  const click = (column, row) => page.mouse.click(client.left + layout.columns[column - 1] + width / 2,
    client.top + layout.rows[row - 1] + height / 2);
  for (const [, column, row] of layout.walk) await click(column, row);
  await click(2, 3); // the main window to the front, for its shortcut
  await page.keyboard.down("Control");
  await page.keyboard.press("s");
  await page.keyboard.up("Control");
  await page.screenshot({ path: path.join(folder, "web-page.png") });
  console.log("wrote web-page.png");
} finally {
  await browser.close();
  await server.stop();
}
