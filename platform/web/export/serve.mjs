// Serves the page's folder on loopback as a careful host does: every file with its type and the
// headers that the folder's _headers gives it, nothing from outside the folder.
// Usage: node platform/web/export/serve.mjs FOLDER [PORT]
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

const here = path.dirname(fileURLToPath(import.meta.url));

export const types = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".gif": "image/gif",
  ".ico": "image/x-icon",
  ".woff2": "font/woff2",
  ".txt": "text/plain; charset=utf-8",
};

// The rules of the folder's _headers, or, for a folder without one, of the page's own template:
// [{ path, headers: { name: value } }].
export function headerRules(folder) {
  const own = path.join(folder, "_headers");
  const text = readFileSync(existsSync(own) ? own : path.join(here, "..", "page", "_headers"), "utf8");
  const rules = [];
  for (const line of text.split("\n")) {
    if (line.startsWith("#") || !line.trim()) continue;
    const header = /^\s+([A-Za-z-]+):\s*(.+)$/.exec(line);
    if (header) rules[rules.length - 1].headers[header[1]] = header[2].trim();
    else rules.push({ path: line.trim(), headers: {} });
  }
  return rules;
}

// The headers of a path: those of every rule that matches it, in order. A rule's path is the path
// itself, or ends in * for every path that begins with what comes before it.
export function headersFor(rules, pathname) {
  const headers = {};
  for (const rule of rules) {
    const matches = rule.path.endsWith("*") ? pathname.startsWith(rule.path.slice(0, -1))
      : pathname === rule.path;
    if (matches) Object.assign(headers, rule.headers);
  }
  return headers;
}

// What hosts send compressed: text, scripts and WebAssembly, not what is compressed already.
const compressed = new Set([".png", ".jpg", ".gif", ".woff2"]);

// Serves `folder` on 127.0.0.1 at `port` (0: a free one). Options: `missing`, names of files to
// answer 404 for, as a host that lost them would; `held`, {name: promise, or a function that
// gives one for each request}, files answered only once their promise has settled, as a slow host
// answers; `reports`, an array that collects the security policy's violation reports, which the
// policy then asks for; `gzip`, files sent gzipped to a browser that takes them so, as hosts send
// them; `plain`, no header but each file's type, as a plain static host sends. The folder served
// can be changed while the server runs (`server.folder`), as a host is
// given a new build.
export async function serve(folder, { port = 0, missing = [], held = {}, reports = null, gzip = false,
  plain = false } = {}) {
  let rules = null;
  let rulesOf = null;
  const headersOf = (pathname) => {
    if (plain) return {};
    if (rulesOf !== server.folder) [rules, rulesOf] = [headerRules(server.folder), server.folder];
    const headers = headersFor(rules, pathname);
    if (reports && headers["Content-Security-Policy"])
      headers["Content-Security-Policy"] += "; report-uri /policy-violation";
    return headers;
  };
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, "http://loopback");
    if (reports && request.method === "POST" && url.pathname === "/policy-violation") {
      let body = "";
      request.on("data", (chunk) => { body += chunk; });
      request.on("end", () => {
        reports.push(body);
        response.writeHead(204).end();
      });
      return;
    }
    const root = path.resolve(server.folder);
    let name;
    try {
      name = decodeURIComponent(url.pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = path.join(root, name.endsWith("/") ? name + "index.html" : name);
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    const headers = headersOf(url.pathname);
    if (!file.startsWith(root + path.sep) || missing.includes(path.basename(file))) {
      response.writeHead(404, headers).end();
      return;
    }
    try {
      const hold = held[path.basename(file)];
      await (typeof hold === "function" ? hold() : hold);
      let body = await readFile(file);
      const zipped = gzip && !compressed.has(path.extname(file))
        && /\bgzip\b/.test(request.headers["accept-encoding"] || "");
      if (zipped) body = gzipSync(body, { level: 9 });
      response.writeHead(200, {
        ...headers,
        "Content-Type": types[path.extname(file)] || "application/octet-stream",
        ...(zipped ? { "Content-Encoding": "gzip", Vary: "Accept-Encoding" } : {}),
      });
      response.end(request.method === "HEAD" ? undefined : body);
    } catch {
      response.writeHead(404, headers).end();
    }
  });
  server.folder = folder;
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", resolve);
  });
  server.url = `http://127.0.0.1:${server.address().port}/`;
  server.stop = () => new Promise((resolve) => {
    server.closeAllConnections();
    server.close(resolve);
  });
  return server;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [folder, port = "8000"] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: node serve.mjs FOLDER [PORT]");
    process.exit(2);
  }
  try {
    const server = await serve(path.resolve(folder), { port: Number(port) });
    console.log(`serving ${folder} on ${server.url} (Ctrl+C stops)`);
  } catch (error) {
    console.error(`serve.mjs: cannot serve on port ${port}: ${error.message}`);
    process.exit(1);
  }
}
