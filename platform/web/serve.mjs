// Serves the page's folder on loopback as a careful host does: every file with its type and the
// security headers of _headers, nothing from outside the folder.
// Usage: node platform/web/serve.mjs FOLDER [PORT]
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));

export const types = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".woff2": "font/woff2",
  ".txt": "text/plain; charset=utf-8",
};

// The headers of _headers, for every path: { name: value }.
export function securityHeaders() {
  const headers = {};
  for (const line of readFileSync(path.join(here, "_headers"), "utf8").split("\n")) {
    const match = /^\s+([A-Za-z-]+):\s*(.+)$/.exec(line);
    if (match) headers[match[1]] = match[2].trim();
  }
  return headers;
}

// Serves `folder` on 127.0.0.1 at `port` (0: a free one). Options: `missing`, names of files to
// answer 404 for, as a host that lost them would; `reports`, an array that collects the security
// policy's violation reports, which the policy then asks for. The folder served can be changed
// while the server runs (`server.folder`), as a host is given a new build.
export async function serve(folder, { port = 0, missing = [], reports = null } = {}) {
  const headers = securityHeaders();
  if (reports) headers["Content-Security-Policy"] += "; report-uri /policy-violation";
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
    if (!file.startsWith(root + path.sep) || missing.includes(path.basename(file))) {
      response.writeHead(404, headers).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        ...headers,
        "Content-Type": types[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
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
