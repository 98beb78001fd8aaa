// Lighthouse, from npm, on Debian's Chromium, against a page served on loopback: its four scores
// (performance, accessibility, best practices, SEO) on the mobile or the desktop preset.
import { execFile } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromiumFlags, findBrowser } from "./engines/puppeteer.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const cli = path.join(here, "node_modules", "lighthouse", "cli", "index.js");
export const categories = ["performance", "accessibility", "best-practices", "seo"];

// Lighthouse's own errors (a trace that it failed to record, NO_NAVSTART, and the like), which say
// nothing of the page: it is run again, at most twice, and says so. A score that falls short is
// never a reason to run it again.
const RETRIES = 2;

export async function audit(url, preset) {
  for (let attempt = 0; ; attempt++) {
    const run = await auditOnce(url, preset);
    if (!run.runtimeError) return run;
    if (attempt === RETRIES)
      throw new Error(`lighthouse, ${preset}: ${run.runtimeError}, ${RETRIES + 1} times over`);
    console.log(`Lighthouse, ${preset}: it reports a runtime error, ${run.runtimeError}; run again`);
  }
}

async function auditOnce(url, preset) {
  const folder = mkdtempSync(path.join(os.tmpdir(), "fervolino-lighthouse-"));
  const report = path.join(folder, "report.json");
  const args = [cli, url, "--quiet", "--output=json", `--output-path=${report}`,
    `--only-categories=${categories.join(",")}`, `--chrome-flags=${chromiumFlags().join(" ")}`];
  if (preset === "desktop") args.push("--preset=desktop");
  try {
    const failed = await new Promise((resolve) => execFile(process.execPath, args,
      { env: { ...process.env, CHROME_PATH: findBrowser("chromium") }, timeout: 120000 },
      (error, stdout, stderr) => resolve(error && (stderr || error.message))));
    const result = existsSync(report) ? JSON.parse(readFileSync(report, "utf8")) : null;
    // A runtime error is in the report that Lighthouse still writes, or only in what it says.
    const runtimeError = result?.runtimeError?.code
      ?? (failed && /Runtime error encountered: (.*)/.exec(failed)?.[1]);
    if (runtimeError) return { runtimeError };
    if (failed) throw new Error(`lighthouse: ${failed}`);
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
