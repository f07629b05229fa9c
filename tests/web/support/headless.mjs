// The headless host's snapshots of a key script: the reference that the page must match at
// each of its waits for a key.
import { execFile } from "node:child_process";
import { mkdtemp, readFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { PNG } from "pngjs";

const run = promisify(execFile);

export const QA98 = process.env.QA98_BINARY;

// Runs the reader headless on the data files of `directory` with the key list; resolves to the
// directory of its snapshots.
export async function headlessSnapshots(directory, keys) {
  const snapshots = await mkdtemp(join(tmpdir(), "qa98-snapshots-"));
  try {
    await run(QA98, ["--host=headless", `--snapshot-dir=${snapshots}`, `--keys=${keys}`], {
      cwd: directory,
    });
  } catch (error) {
    // The reader always ends with status 1.
    if (error.code !== 1) throw error;
  }
  return snapshots;
}

function name(number, extension) {
  return `${String(number).padStart(4, "0")}.${extension}`;
}

export async function snapshotText(snapshots, number) {
  return readFile(join(snapshots, name(number, "txt")), "utf8");
}

// The snapshot's picture as 640 × 400 RGB bytes.
export async function snapshotRgb(snapshots, number) {
  const png = PNG.sync.read(await readFile(join(snapshots, name(number, "png"))));
  const rgb = Buffer.alloc(png.width * png.height * 3);
  for (let pixel = 0; pixel < png.width * png.height; ++pixel) {
    png.data.copy(rgb, pixel * 3, pixel * 4, pixel * 4 + 3);
  }
  return { width: png.width, height: png.height, rgb };
}
