// Drives the web page for the tests: waits for the program's waits for a key, and reads the
// canvas and the text screen at those moments.
import { writeFile } from "node:fs/promises";
import { PNG } from "pngjs";

const STEP_TIMEOUT = 60_000;

// Waits until the page's run `run` has waited for a key `keyWaits` times.
export async function waitForKeyWait(page, run, keyWaits) {
  try {
    await page.waitForFunction(
      (wantedRun, wanted) => window.qa98 && window.qa98.run === wantedRun && window.qa98.keyWaits >= wanted,
      { timeout: STEP_TIMEOUT, polling: 10 },
      run,
      keyWaits,
    );
  } catch (error) {
    const seen = await page.evaluate(() => window.qa98 && [window.qa98.run, window.qa98.keyWaits]);
    throw new Error(`waiting for run ${run}, wait ${keyWaits}: the page is at ${seen} (${error.message})`);
  }
  const now = await page.evaluate(() => window.qa98.keyWaits);
  if (now !== keyWaits) throw new Error(`the page waited ${now} times where ${keyWaits} were expected`);
}

export async function waitForEnd(page, run) {
  await page.waitForFunction(
    (wantedRun) => window.qa98 && window.qa98.run === wantedRun && window.qa98.ended,
    { timeout: STEP_TIMEOUT, polling: 10 },
    run,
  );
}

// The canvas's backing store as 640 × 400 RGB bytes; the page has one canvas, the picture.
export async function canvasRgb(page) {
  const base64 = await page.evaluate(() => {
    const canvases = document.querySelectorAll("canvas");
    if (canvases.length !== 1) throw new Error(`${canvases.length} canvases on the page`);
    const canvas = canvases[0];
    const rgba = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Uint8Array((rgba.length / 4) * 3);
    for (let pixel = 0; pixel < rgba.length / 4; ++pixel) {
      rgb[pixel * 3] = rgba[pixel * 4];
      rgb[pixel * 3 + 1] = rgba[pixel * 4 + 1];
      rgb[pixel * 3 + 2] = rgba[pixel * 4 + 2];
    }
    let text = "";
    for (let start = 0; start < rgb.length; start += 0x8000) {
      text += String.fromCharCode.apply(null, rgb.subarray(start, start + 0x8000));
    }
    return [canvas.width, canvas.height, btoa(text)];
  });
  return { width: base64[0], height: base64[1], rgb: Buffer.from(base64[2], "base64") };
}

// Where two pictures first differ, or null when they are equal pixel for pixel.
export function firstDifference(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height) {
    return `the canvas is ${actual.width}x${actual.height}, the snapshot ${expected.width}x${expected.height}`;
  }
  const at = actual.rgb.findIndex((byte, index) => byte !== expected.rgb[index]);
  if (at < 0) return null;
  const pixel = Math.floor(at / 3);
  return `pixel (${pixel % actual.width}, ${Math.floor(pixel / actual.width)}) differs`;
}

export async function writeRgbPng(path, picture) {
  const png = new PNG({ width: picture.width, height: picture.height });
  for (let pixel = 0; pixel < picture.width * picture.height; ++pixel) {
    picture.rgb.copy(png.data, pixel * 4, pixel * 3, pixel * 3 + 3);
    png.data[pixel * 4 + 3] = 255;
  }
  await writeFile(path, PNG.sync.write(png));
}
