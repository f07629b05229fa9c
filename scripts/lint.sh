#!/usr/bin/env bash
# clang-format (every C++ file must already be formatted) and clang-tidy (the checks of
# .clang-tidy) over the project's own code. Uses the compile commands of the sanitizer build,
# which compiles every file, the fuzzers included; configures it when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(find src tools tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) | sort)
echo "clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

if [ ! -f build/sanitize/compile_commands.json ]; then
  cmake --preset sanitize >/dev/null
fi
# The generated font ROM source must exist for the machine's files to be read.
cmake --build --preset sanitize --target qa98_machine >/dev/null
# The fuzzers' instrumented copies of the libraries compile the same sources again: checked
# once, from their plain library's commands.
mkdir -p build/lint
python3 - <<'PYTHON'
import json
import re
commands = json.load(open("build/sanitize/compile_commands.json"))
# The copies are LIBRARY_fuzz (qa98_common_fuzz); the fuzz targets themselves (fuzz_NAME) stay.
copy = re.compile(r"/qa98[^/]*_fuzz\.dir/")
plain = [entry for entry in commands if not copy.search(entry.get("output", entry["command"]))]
json.dump(plain, open("build/lint/compile_commands.json", "w"))
PYTHON
mapfile -t checked < <(find src tools tests bench fuzz -name '*.cpp' | sort)
# What the sanitizer build never compiles is checked with the build that does: the window's
# tests (the X11 and audio libraries leak, so only the build without sanitizers has them) with
# that build's compile commands, and what only the web page's build compiles (it speaks to the
# browser) with that build's and emscripten's own flags, once `make web` has made them.
native=()
unsanitized=()
web=()
for file in "${checked[@]}"; do
  if grep -q "\"file\": \"$PWD/$file\"" build/sanitize/compile_commands.json; then
    native+=("$file")
  elif [ -f build/default/compile_commands.json ] &&
    grep -q "\"file\": \"$PWD/$file\"" build/default/compile_commands.json; then
    unsanitized+=("$file")
  else
    web+=("$file")
  fi
done
echo "clang-tidy: ${#native[@]} files"
printf '%s\n' "${native[@]}" |
  xargs -P "$(nproc)" -n 4 clang-tidy -p build/lint --quiet 2>/dev/null
if [ "${#unsanitized[@]}" -gt 0 ]; then
  echo "clang-tidy: ${#unsanitized[@]} files of the build without sanitizers"
  printf '%s\n' "${unsanitized[@]}" |
    xargs -P "$(nproc)" -n 4 clang-tidy -p build/default --quiet 2>/dev/null
fi
if [ "${#web[@]}" -gt 0 ]; then
  if [ -f build/web-build/compile_commands.json ]; then
    echo "clang-tidy: ${#web[@]} files of the web page"
    emscripten_arguments=()
    for flag in $(NODE_PATH=/usr/share/nodejs em++ --cflags); do
      emscripten_arguments+=("--extra-arg=$flag")
    done
    clang-tidy -p build/web-build --quiet "${emscripten_arguments[@]}" "${web[@]}" 2>/dev/null
  else
    echo "clang-tidy: ${web[*]} left out: the web page's build is missing (make web)"
  fi
fi
echo "lint: clean"
