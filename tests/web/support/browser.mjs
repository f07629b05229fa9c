// Debian's Chromium, headless, driven through the DevTools protocol by puppeteer-core (which
// never downloads a browser of its own), with a fresh profile that is removed on close.
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

export const CHROMIUM = process.env.QA98_CHROMIUM ?? "/usr/bin/chromium";

// Flags for a closed network and a root user: no sandbox (root has none), no GPU, and none of
// the browser's own connections to the outside.
const FLAGS = [
  "--disable-gpu",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--disable-quic",
  "--autoplay-policy=user-gesture-required",
];

export async function launchBrowser() {
  const profile = await mkdtemp(join(tmpdir(), "qa98-chromium-"));
  const args = [...FLAGS];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: CHROMIUM,
      headless: true,
      userDataDir: profile,
      args,
    });
  } catch (error) {
    await rm(profile, { recursive: true, force: true });
    throw error;
  }
  return {
    browser,
    async close() {
      await browser.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}
