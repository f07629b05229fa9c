// The web page in headless Chromium, against the headless host: at every wait for a key the
// canvas equals the headless snapshot's picture pixel for pixel and the text screen its
// NNNN.txt. Run by run_web_tests.mjs, which checks what it needs first.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { copyFile, mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

import { serveDirectory } from "../../scripts/serve_web.mjs";
import { launchBrowser } from "./support/browser.mjs";
import { headlessSnapshots, snapshotRgb, snapshotText } from "./support/headless.mjs";
import {
  canvasRgb,
  firstDifference,
  waitForEnd,
  waitForKeyWait,
  writeRgbPng,
} from "./support/page_driver.mjs";

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const WEB_DIR = process.env.QA98_WEB_DIR ?? join(ROOT, "build/web");
// The packed samples that the page was built with.
const SAMPLES_DIR = process.env.QA98_WEB_SAMPLES_DIR ?? join(ROOT, "build/run/samples");
// Where a failed comparison leaves the canvas, and the screenshots for the documentation.
const ARTIFACTS = process.env.QA98_WEB_ARTIFACTS ?? join(ROOT, "build/web-test");
const QA98PACK = process.env.QA98PACK_BINARY;
const TEST_TIMEOUT = 300_000;

const DESKTOP = { width: 1400, height: 1000, deviceScaleFactor: 1 };
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let server;
let browser;
let closeBrowser;

before(async () => {
  await mkdir(ARTIFACTS, { recursive: true });
  server = await serveDirectory(WEB_DIR);
  ({ browser, close: closeBrowser } = await launchBrowser());
});

after(async () => {
  if (closeBrowser) await closeBrowser();
  if (server) server.close();
});

function address(query = "") {
  return `http://127.0.0.1:${server.address().port}/index.html${query}`;
}

async function openPage(query, viewport = DESKTOP) {
  const page = await browser.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  await page.setViewport(viewport);
  await page.goto(address(query));
  return { page, problems };
}

// The page at its present wait for a key matches the headless snapshot `number`.
async function expectSnapshot(page, snapshots, number, label) {
  const text = await page.evaluate(() => window.qa98.textScreen());
  assert.equal(text, await snapshotText(snapshots, number), `${label}: the text screen`);
  const actual = await canvasRgb(page);
  const difference = firstDifference(actual, await snapshotRgb(snapshots, number));
  if (difference !== null) {
    const path = join(ARTIFACTS, `${label.replace(/\W+/g, "-")}-ACTUAL.png`);
    await writeRgbPng(path, actual);
    assert.fail(`${label}: ${difference} from snapshot ${number} (the canvas is in ${path})`);
  }
}

async function canvasCentre(page) {
  const box = await (await page.$("canvas")).boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

// Each step types one key of the headless script, in one of the ways the page offers.
const WALK = [
  { token: "ret", by: "the Return key", act: (page) => page.keyboard.press("Enter") },
  {
    token: "up",
    by: "the wheel",
    act: async (page) => {
      const centre = await canvasCentre(page);
      await page.mouse.move(centre.x, centre.y);
      await page.mouse.wheel({ deltaY: -100 });
    },
  },
  { token: "up", by: "the on-screen up key", act: (page) => page.click('#pad [data-key="ArrowUp"]') },
  { token: "up", by: "the Up key", act: (page) => page.keyboard.press("ArrowUp") },
  { token: "down", by: "the Down key", act: (page) => page.keyboard.press("ArrowDown") },
  {
    token: "esc",
    by: "a right click",
    act: async (page) => {
      const centre = await canvasCentre(page);
      await page.mouse.click(centre.x, centre.y, { button: "right" });
    },
  },
  { token: "down", by: "the on-screen down key", act: (page) => page.click('#pad [data-key="ArrowDown"]') },
  {
    token: "ret",
    by: "a left click",
    act: async (page) => {
      const centre = await canvasCentre(page);
      await page.mouse.click(centre.x, centre.y);
    },
  },
  { token: "down", by: "the wheel", act: async (page) => page.mouse.wheel({ deltaY: 100 }) },
  { token: "esc", by: "the Esc key", act: (page) => page.keyboard.press("Escape") },
  { token: "esc", by: "the on-screen ESC", act: (page) => page.click('#pad [data-key="Escape"]') },
];

describe("the web page", { timeout: TEST_TIMEOUT }, () => {
  test("shows at every wait for a key what the headless host shows: menu, a whole set, paging, back to the menu, the end", async () => {
    const snapshots = await headlessSnapshots(SAMPLES_DIR, WALK.map((step) => step.token).join(","));
    const { page, problems } = await openPage("?turbo=1");
    for (let index = 0; index < WALK.length; ++index) {
      const wait = index + 1;
      await waitForKeyWait(page, 1, wait);
      await expectSnapshot(page, snapshots, wait, `wait ${wait}`);
      if (wait === 5) {
        await page.mouse.move(0, 0);  // no button shown as hovered
        const screenshot = join(ARTIFACTS, "page-walk.png");
        await page.screenshot({ path: screenshot });
        if (process.env.QA98_WEB_SCREENSHOT) {
          await copyFile(screenshot, process.env.QA98_WEB_SCREENSHOT);
        }
      }
      await WALK[index].act(page);
    }
    // ESC in the menu ends the program: the restored screen and the offer to start again.
    await waitForEnd(page, 1);
    assert.equal(await page.evaluate(() => window.qa98.fatalMessage), "");
    assert.ok(await page.$eval("#ended", (element) => !element.hidden), "the end is shown");
    const restored = await canvasRgb(page);
    assert.ok(restored.rgb.every((byte) => byte === 0), "the restored screen is black");

    await page.click("#start-again");
    await waitForKeyWait(page, 2, 1);
    await expectSnapshot(page, snapshots, 1, "started again");
    assert.deepEqual(problems, []);
    await page.close();
  });

  test("types the address's key list at the waits as the headless host does, then hands over to the user", async () => {
    const keys = "down+down,ret,up+up,0x2c,esc";
    const snapshots = await headlessSnapshots(SAMPLES_DIR, `${keys},up,down+down+down`);
    const { page, problems } = await openPage(`?keys=${encodeURIComponent(keys)}&turbo=1`);
    // The list's five groups are typed at waits 1 to 5; at the sixth the user is asked.
    await waitForKeyWait(page, 1, 6);
    await expectSnapshot(page, snapshots, 6, "after the list");
    await page.keyboard.press("ArrowUp");
    await waitForKeyWait(page, 1, 7);
    await expectSnapshot(page, snapshots, 7, "the user's key after the list");
    // F9 switches the sound off and on, as in the window, and types nothing.
    const soundButton = () => page.$eval("#mute", (button) => button.textContent);
    await page.keyboard.press("F9");
    assert.equal(await soundButton(), "Sound: off");
    await page.keyboard.press("F9");
    assert.equal(await soundButton(), "Sound: on");
    assert.equal(await page.evaluate(() => window.qa98.keyWaits), 7);
    // A fast spin of the wheel in one event types three keys at most, as in the window.
    const centre = await canvasCentre(page);
    await page.mouse.move(centre.x, centre.y);
    await page.mouse.wheel({ deltaY: 1000 });
    await waitForKeyWait(page, 1, 8);
    await expectSnapshot(page, snapshots, 8, "a fast spin of the wheel");
    assert.deepEqual(problems, []);
    await page.close();
  });

  // The picture takes whole device pixels per machine pixel; on a dense screen whose whole
  // multiple would leave a quarter of the width empty it fills the width instead.
  const LAYOUTS = [
    { name: "desktop", viewport: DESKTOP, devicePixelsPerPixel: 2 },
    { name: "tablet", viewport: { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, devicePixelsPerPixel: 2 },
    { name: "phone", viewport: PHONE, fillsTheWidth: true },
  ];
  for (const layout of LAYOUTS) {
    test(`sizes the picture for a ${layout.name}, the keys below it and nothing wider than the screen`, async () => {
      const { page, problems } = await openPage("?turbo=1", layout.viewport);
      await waitForKeyWait(page, 1, 1);
      const seen = await page.evaluate(() => {
        const canvas = document.querySelector("canvas").getBoundingClientRect();
        const stage = document.querySelector("#stage").getBoundingClientRect();
        const pad = document.querySelector("#pad").getBoundingClientRect();
        return {
          ratio: window.devicePixelRatio,
          width: canvas.width,
          height: canvas.height,
          bottom: canvas.bottom,
          stageWidth: stage.width,
          padTop: pad.top,
          padRight: pad.right,
          viewport: document.documentElement.clientWidth,
          scrolls: document.documentElement.scrollWidth > document.documentElement.clientWidth,
        };
      });
      // Layout keeps sizes in 1/64 of a CSS pixel; the painted picture snaps to device pixels.
      const slack = 1 / 32;
      if (layout.fillsTheWidth) {
        assert.ok(Math.abs(seen.width - seen.stageWidth) < slack, `${seen.width} of ${seen.stageWidth}`);
      } else {
        const wanted = (640 * layout.devicePixelsPerPixel) / seen.ratio;
        assert.ok(Math.abs(seen.width - wanted) < slack, `${seen.width} CSS pixels, not ${wanted}`);
      }
      assert.ok(Math.abs(seen.height * 640 - seen.width * 400) < 640 * slack, "the shape is kept");
      assert.ok(seen.padTop >= seen.bottom, "the keys are below the picture");
      assert.ok(seen.padRight <= seen.viewport && !seen.scrolls, "nothing is wider than the screen");
      await page.screenshot({ path: join(ARTIFACTS, `page-${layout.name}.png`) });
      if (layout.viewport.hasTouch) {
        await page.tap('#pad [data-key="Enter"]');
        await waitForKeyWait(page, 1, 2);
      }
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
});

describe("opening sets in the page", { timeout: TEST_TIMEOUT }, () => {
  const run = promisify(execFile);
  let work;

  before(async () => {
    work = await mkdtemp(join(tmpdir(), "qa98-web-sets-"));
  });
  after(async () => {
    if (work) await rm(work, { recursive: true, force: true });
  });

  // A directory with the given data files and the samples' qaimg.dat, as the page makes one.
  async function setDirectory(name, files) {
    const directory = join(work, name);
    await mkdir(directory);
    for (const [file, bytes] of Object.entries(files)) await writeFile(join(directory, file), bytes);
    await copyFile(join(SAMPLES_DIR, "qaimg.dat"), join(directory, "qaimg.dat"));
    return directory;
  }

  async function pick(page, paths) {
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#open-label")]);
    await chooser.accept(paths);
  }

  // Drops files on the page, as a file manager does.
  async function drop(page, name, bytes) {
    await page.evaluate(
      (fileName, base64) => {
        const content = Uint8Array.from(atob(base64), (character) => character.charCodeAt(0));
        const transfer = new DataTransfer();
        transfer.items.add(new File([content], fileName));
        const stage = document.querySelector("#stage");
        stage.dispatchEvent(new DragEvent("dragover", { bubbles: true, dataTransfer: transfer }));
        stage.dispatchEvent(new DragEvent("drop", { bubbles: true, dataTransfer: transfer }));
      },
      name,
      Buffer.from(bytes).toString("base64"),
    );
  }

  test("a picked set appears in the menu, and a dropped broken one gets the reader's own message", async () => {
    const source = join(work, "test.qa");
    await writeFile(
      source,
      "title:    ためしのセット\nsubtitle: ページで開いた\nnote:     No.7\n\n" +
        "[question]\nこれは何ですか？\n[answer]\nページで開いたセットです。\n",
    );
    const packed = join(work, "qatxt.7");
    await run(QA98PACK, ["text", source, "-o", packed]);
    const good = await setDirectory("good", { "qatxt.7": await readFile(packed) });
    // The first byte decodes below 0x81: the title reader stops with its message.
    const brokenBytes = Buffer.from("not a data file\n");
    const broken = await setDirectory("broken", { "qatxt.8": brokenBytes });

    const { page, problems } = await openPage("?turbo=1");
    await waitForKeyWait(page, 1, 1);

    // A file that is no data file changes nothing.
    await pick(page, [source]);
    assert.match(await page.$eval("#status", (element) => element.textContent), /qatxt/);
    assert.equal(await page.evaluate(() => window.qa98.run), 1);

    await pick(page, [packed]);
    await waitForKeyWait(page, 2, 1);
    const goodSnapshots = await headlessSnapshots(good, "ret");
    await expectSnapshot(page, goodSnapshots, 1, "the picked set's menu");
    assert.match(await page.evaluate(() => window.qa98.textScreen()), /ためしのセット/);
    await page.keyboard.press("Enter");
    await waitForKeyWait(page, 2, 2);
    await expectSnapshot(page, goodSnapshots, 2, "the picked set shown");

    await drop(page, "qatxt.8", brokenBytes);
    await waitForKeyWait(page, 3, 1);
    const brokenSnapshots = await headlessSnapshots(broken, "ret");
    await expectSnapshot(page, brokenSnapshots, 1, "the broken set's message");
    assert.match(await page.evaluate(() => window.qa98.textScreen()), /テキストデータが異常です/);
    // The message waits for one key; then the program ends and the page repeats it.
    await page.keyboard.press("Enter");
    await waitForEnd(page, 3);
    assert.match(await page.evaluate(() => window.qa98.fatalMessage), /テキストデータが異常です．\(qatxt\.8\)/);
    assert.match(await page.$eval("#ended-message", (element) => element.textContent), /テキストデータが異常です/);
    await page.screenshot({ path: join(ARTIFACTS, "page-ended.png") });
    assert.deepEqual(problems, []);
    await page.close();
  });
});
