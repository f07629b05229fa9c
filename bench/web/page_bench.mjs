// The web page's figures: its size (raw and gzip), the time from the start of the load to the
// first menu frame in headless Chromium, and the CPU that the page and the whole browser take
// while the menu waits for a key. Run with `make bench-web`; prints, checks nothing.
import { readdir, readFile } from "node:fs/promises";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

import { serveDirectory } from "../../scripts/serve_web.mjs";
import { launchBrowser } from "../../tests/web/support/browser.mjs";

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const WEB_DIR = process.env.QA98_WEB_DIR ?? join(ROOT, "build/web");
const LOADS = 5;
const IDLE_SECONDS = 5;
const TICKS_PER_SECOND = 100; // /proc's clock ticks (USER_HZ)

function kilobytes(bytes) {
  return `${(bytes / 1024).toFixed(1)} KiB`;
}

async function pageSize() {
  const rows = [];
  for (const name of (await readdir(WEB_DIR)).sort()) {
    const bytes = await readFile(join(WEB_DIR, name));
    rows.push({ name, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length });
  }
  console.log("page size (build/web):");
  for (const row of rows) {
    console.log(`  ${row.name.padEnd(12)} ${kilobytes(row.raw).padStart(11)} raw ${kilobytes(row.gzip).padStart(11)} gzip`);
  }
  const raw = rows.reduce((sum, row) => sum + row.raw, 0);
  const gzip = rows.reduce((sum, row) => sum + row.gzip, 0);
  console.log(`  ${"all".padEnd(12)} ${kilobytes(raw).padStart(11)} raw ${kilobytes(gzip).padStart(11)} gzip`);
}

// CPU ticks of a process and each of its descendants, from /proc.
async function treeTicks(rootPid) {
  const parents = new Map();
  const ticks = new Map();
  for (const entry of await readdir("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = await readFile(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch {
      // The process ended meanwhile.
    }
  }
  const inTree = (pid) => {
    for (let at = pid; at > 1; at = parents.get(at) ?? 0) if (at === rootPid) return true;
    return false;
  };
  const tree = new Map();
  for (const [pid, count] of ticks) if (inTree(pid)) tree.set(pid, count);
  return tree;
}

// The ticks spent between two readings: processes that ended meanwhile are left out.
function ticksBetween(before, after) {
  let total = 0;
  for (const [pid, count] of after) total += count - (before.get(pid) ?? 0);
  return total;
}

async function loadAndIdle() {
  const server = await serveDirectory(WEB_DIR);
  const { browser, close } = await launchBrowser();
  try {
    const address = `http://127.0.0.1:${server.address().port}/index.html`;
    const firstFrames = [];
    for (let load = 0; load < LOADS; ++load) {
      // A fresh context each time: nothing comes from the cache of an earlier load.
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.goto(address);
      await page.waitForFunction(() => window.qa98 && window.qa98.keyWaits >= 1, { timeout: 60_000 });
      firstFrames.push(await page.evaluate(() => window.qa98.firstKeyWaitMilliseconds));
      await context.close();
    }
    firstFrames.sort((a, b) => a - b);
    console.log(
      `load to the first menu frame: median ${firstFrames[Math.floor(LOADS / 2)].toFixed(0)} ms ` +
        `(${firstFrames.map((time) => time.toFixed(0)).join(", ")} ms over ${LOADS} fresh loads)`,
    );

    const page = await browser.newPage();
    await page.goto(address);
    await page.waitForFunction(() => window.qa98 && window.qa98.keyWaits >= 1, { timeout: 60_000 });
    await new Promise((resume) => setTimeout(resume, 1000));
    const session = await page.createCDPSession();
    await session.send("Performance.enable");
    const taskSeconds = async () =>
      (await session.send("Performance.getMetrics")).metrics.find((metric) => metric.name === "TaskDuration").value;
    const pid = browser.process().pid;
    const tasksBefore = await taskSeconds();
    const ticksBefore = await treeTicks(pid);
    const started = process.hrtime.bigint();
    await new Promise((resume) => setTimeout(resume, IDLE_SECONDS * 1000));
    const seconds = Number(process.hrtime.bigint() - started) / 1e9;
    const tasks = (await taskSeconds()) - tasksBefore;
    const ticks = ticksBetween(ticksBefore, await treeTicks(pid));
    console.log(`while the menu waits for a key, over ${seconds.toFixed(1)} s:`);
    console.log(`  the page's main thread busy ${((100 * tasks) / seconds).toFixed(2)} % of the time`);
    console.log(`  the whole browser ${((100 * ticks) / TICKS_PER_SECOND / seconds).toFixed(2)} % of one core`);
  } finally {
    await close();
    server.close();
  }
}

await pageSize();
await loadAndIdle();
