#!/usr/bin/env bash
# The README's section "Authoring a set", done as it says, after `make run` in a fresh tree: its
# first example saved under the name the text gives, each later example run as written, line by
# line, from the top of the tree. Where there is no display and no terminal the reader runs
# headless and ends at its first wait for a key, with its status of 1.
#
#   readme_authoring_test.sh TREE
set -euo pipefail
# shellcheck source=tests/install/lib.sh
source "$(dirname "$0")/lib.sh"
tree=$1
use_temporary_home

# The section's indented blocks, each ended by a line "--".
# Empty lines inside a block are kept.
awk '
  /^## / { inside = ($0 == "## Authoring a set"); next }
  !inside { next }
  /^    / {
    for (; empty > 0; empty--) print ""
    print substr($0, 5)
    inBlock = 1
    next
  }
  /^$/ && inBlock { empty++; next }
  inBlock { print "--"; inBlock = 0; empty = 0 }
  END { if (inBlock) print "--" }
' "$tree/README.md" >"$scratch/blocks"
[ -s "$scratch/blocks" ] || fail "no examples in the README's section \"Authoring a set\""
# shellcheck disable=SC2016 # the backquotes are the README's
name=$(awk '/^## Authoring a set$/ { inside = 1 } inside' "$tree/README.md" | tr '\n' ' ' |
  sed -n 's/.*Save this one as `\([^`]*\)`.*/\1/p')
[ -n "$name" ] || fail "the README does not say what to save its first example as"

# A clone's top directory: the tree's own entries, and what the examples make.
work="$scratch/clone"
mkdir "$work"
for entry in "$tree"/*; do ln -s "$entry" "$work/"; done

block=0
commands=0
while IFS= read -r line; do
  if [ "$line" = "--" ]; then
    block=$((block + 1))
    continue
  fi
  if [ "$block" -eq 0 ]; then
    printf '%s\n' "$line" >>"$work/$name"
    continue
  fi
  [ -n "$line" ] || continue
  commands=$((commands + 1))
  status=0
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY bash -c "$line" </dev/null) \
    >"$scratch/out" 2>&1 || status=$?
  expected=0
  [[ "$line" == build/run/qa98\ * ]] && expected=1
  [ "$status" -eq "$expected" ] || fail "\`$line\` ended with $status: $(cat "$scratch/out")"
  if [ "$expected" -eq 1 ]; then
    [ ! -s "$scratch/out" ] || fail "\`$line\` said: $(cat "$scratch/out")"
  fi
done <"$scratch/blocks"
[ "$commands" -ge 4 ] || fail "only $commands commands in the README's section"
echo "README authoring: $commands commands ran as written"
