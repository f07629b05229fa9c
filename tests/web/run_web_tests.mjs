// Runs the web page's browser tests when what they need is there: the page (make web), the
// native reader for the headless reference, Debian's Chromium and the npm packages (npm ci).
// Without them the tests are skipped (status 77, which CTest counts as skipped), unless
// QA98_REQUIRE_WEB_TESTS is set, as `make test` does: then a missing piece is a failure.
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../..");
const webDir = process.env.QA98_WEB_DIR ?? join(root, "build/web");
const chromium = process.env.QA98_CHROMIUM ?? "/usr/bin/chromium";

const missing = [];
if (!existsSync(join(webDir, "qa98.wasm"))) missing.push(`the page in ${webDir} (make web)`);
if (!process.env.QA98_BINARY || !existsSync(process.env.QA98_BINARY)) missing.push("QA98_BINARY");
if (!process.env.QA98PACK_BINARY || !existsSync(process.env.QA98PACK_BINARY)) missing.push("QA98PACK_BINARY");
if (!existsSync(chromium)) missing.push(`${chromium} (Debian's chromium)`);
if (!existsSync(join(here, "node_modules/puppeteer-core"))) missing.push("tests/web/node_modules (npm ci)");

if (missing.length > 0) {
  const required = Boolean(process.env.QA98_REQUIRE_WEB_TESTS);
  console.log(`web tests ${required ? "cannot run" : "skipped"}: missing ${missing.join(", ")}`);
  process.exit(required ? 1 : 77);
}

const tests = process.argv.slice(2);
const result = spawnSync(
  process.execPath,
  ["--test", "--test-reporter=spec", ...(tests.length > 0 ? tests : [join(here, "page_e2e.test.mjs")])],
  { stdio: "inherit" },
);
process.exit(result.status ?? 1);
