// The served page and the one-file page as the Nu HTML Checker reads them: valid HTML, with not a
// warning. The served page is read from the server, as a browser reads it, so that its security
// policy holds its files to the page's own origin. The checker's messages on the style are left
// out: it knows neither container queries, nor @property, nor the trigonometric functions, which
// every engine that the page plays in has.
// Usage: node valid.mjs CHECKER-JAR SITE SINGLE
import { execFile as execFileCalling } from "node:child_process";
import path from "node:path";
import { promisify } from "node:util";
import { serve } from "../../platform/web/export/serve.mjs";

const execFile = promisify(execFileCalling);
const [jar, site, single] = process.argv.slice(2);
if (!single) {
  console.error("usage: node valid.mjs CHECKER-JAR SITE SINGLE");
  process.exit(2);
}
// The checker reads no address on this machine unless told that it may.
const checker = ["-Dnu.validator.servlet.allow-forbidden-hosts=true", "-jar", jar];
const server = await serve(path.resolve(site));
try {
  const pages = [server.url, path.resolve(single)];
  try {
    await execFile("java", [...checker, "--Werror", "--format", "text", "--filterpattern", "CSS: .*",
      ...pages]);
    const { stdout } = await execFile("java", [...checker, "--version"]);
    console.log(`valid to the Nu HTML Checker ${stdout.trim()}: ${pages.join(", ")}`);
  } catch (failed) {
    console.error(`${failed.stdout ?? ""}${failed.stderr ?? failed.message}`);
    console.error("FAIL: the Nu HTML Checker has something to say of the page");
    process.exitCode = 1;
  }
} finally {
  await server.stop();
}
