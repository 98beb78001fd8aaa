// Lighthouse, from npm, on Debian's Chromium, against a page served on loopback: its four scores
// (performance, accessibility, best practices, SEO) on the mobile or the desktop preset.
import { execFile } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromiumFlags, findBrowser } from "./engines/puppeteer.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const cli = path.join(here, "node_modules", "lighthouse", "cli", "index.js");
export const categories = ["performance", "accessibility", "best-practices", "seo"];

export async function audit(url, preset) {
  const folder = mkdtempSync(path.join(os.tmpdir(), "fervolino-lighthouse-"));
  const report = path.join(folder, "report.json");
  const args = [cli, url, "--quiet", "--output=json", `--output-path=${report}`,
    `--only-categories=${categories.join(",")}`, `--chrome-flags=${chromiumFlags().join(" ")}`];
  if (preset === "desktop") args.push("--preset=desktop");
  try {
    await new Promise((resolve, reject) => execFile(process.execPath, args,
      { env: { ...process.env, CHROME_PATH: findBrowser("chromium") }, timeout: 120000 },
      (error, stdout, stderr) => (error ? reject(new Error(`lighthouse: ${stderr || error.message}`)) : resolve())));
    const result = JSON.parse(readFileSync(report, "utf8"));
    const scores = Object.fromEntries(categories.map((name) => [name, Math.round(result.categories[name].score * 100)]));
    // What kept a category under 100, for the reader of a failure.
    const short = Object.values(result.audits)
      .filter((a) => a.score !== null && a.score < 1 && !["informative", "notApplicable", "manual"].includes(a.scoreDisplayMode))
      .map((a) => `${a.id} ${a.displayValue || a.score}`);
    return { scores, short, version: result.lighthouseVersion };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
