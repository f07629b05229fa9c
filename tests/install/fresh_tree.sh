#!/usr/bin/env bash
# The copy of the source tree that the install tests share, made as a fresh clone would be (the
# files git knows, as they are in the working tree; no build), then built with the README's
# first command, `make run`, in an X server, with keys that end it at the title menu. Its
# build/run is the one build the other install tests use.
#
#   fresh_tree.sh SOURCE_DIR TREE
set -euo pipefail
# shellcheck source=tests/install/lib.sh
source "$(dirname "$0")/lib.sh"
source_dir=$1
tree=$2
use_temporary_home

rm -rf "$tree"
mkdir -p "$tree"
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
  # Tracked and new files, not what .gitignore leaves out; a file deleted but not yet committed
  # is not there.
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null -T - -cf -) | tar -xf - -C "$tree"
else
  tar -C "$source_dir" --exclude=./build -cf - . | tar -xf - -C "$tree"
fi

started=$(date +%s)
shots="$scratch/run-shots"
(cd "$tree" && env -u WAYLAND_DISPLAY xvfb-run -a -s "-screen 0 1280x1024x24" \
  make run ARGS="--keys=esc --snapshot-dir=$shots") >"$scratch/make-run.log" 2>&1 ||
  fail "make run: $(tail -n 40 "$scratch/make-run.log")"
while read -r title; do
  grep -qF "$title" "$shots/0001.txt" ||
    fail "make run does not show \"$title\": $(cat "$shots/0001.txt")"
done < <(sample_titles "$tree")
echo "fresh tree: make run built and showed the samples in $(($(date +%s) - started)) s"
