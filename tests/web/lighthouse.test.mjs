// Lighthouse on the page served with its security headers, on the mobile and the desktop preset:
// accessibility, best practices and SEO at 100, the scores that do not depend on the machine's
// speed. Performance is the benchmark's to measure (script/bench).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve } from "../../platform/web/export/serve.mjs";
import { site } from "./harness.mjs";
import { audit } from "./lighthouse.mjs";

let server;
before(async () => { server = await serve(site); });
after(async () => { await server?.stop(); });

for (const preset of ["mobile", "desktop"]) {
  test(`Lighthouse, ${preset}: accessibility, best practices and SEO at 100`, { timeout: 150000 }, async () => {
    const { scores, short, version } = await audit(server.url, preset);
    console.log(`Lighthouse ${version}, ${preset}: ${JSON.stringify(scores)}`);
    for (const category of ["accessibility", "best-practices", "seo"])
      assert.equal(scores[category], 100, `${category} ${scores[category]}: ${short.join("; ")}`);
  });
}
