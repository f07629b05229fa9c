#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, as `make install` would, and uses the installed
# programs as a user would: qa98 on the installed samples (headless), qa98pack check on them,
# the man pages, the desktop entry and the AppStream metadata through their validators.
#
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null
root="$scratch/root/usr"
app_id=$(basename "$root"/share/applications/*.desktop .desktop)

# The installed reader on the installed samples: the menu lists the four sample sets.
status=0
(cd "$root/share/qa98/samples" &&
  "$root/bin/qa98" --host=headless --keys=esc --snapshot-dir="$scratch/shots") \
  >"$scratch/out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "qa98 ended with $status: $(cat "$scratch/out")"
[ "$(grep -c . "$scratch/shots/0001.txt")" -ge 5 ] || fail "the menu is empty: $(cat "$scratch/shots/0001.txt")"

# The installed reader on the installed samples named with --dir, from anywhere.
status=0
(cd "$scratch" && "$root/bin/qa98" --host=headless --dir="$root/share/qa98/samples" \
  --keys=ret --snapshot-dir="$scratch/shots-dir") >"$scratch/out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "qa98 --dir ended with $status: $(cat "$scratch/out")"
[ -s "$scratch/shots-dir/0002.txt" ] || fail "no stage after Return: $(cat "$scratch/out")"

# Started where there are no sets, it says where the installed samples are and how to open them;
# so does a copy of the installed tree moved elsewhere.
mkdir "$scratch/empty"
for prefix in "$root" "$scratch/moved/usr"; do
  if [ "$prefix" != "$root" ]; then mkdir -p "$scratch/moved" && cp -a "$root" "$scratch/moved/"; fi
  (cd "$scratch/empty" && "$prefix/bin/qa98" --host=headless) >"$scratch/out" 2>&1 || true
  grep -qF -- "--dir=$prefix/share/qa98/samples" "$scratch/out" ||
    fail "no hint of the installed samples from $prefix: $(cat "$scratch/out")"
done
rm -rf "$scratch/moved"

# The installed checker finds nothing wrong with them.
"$root/bin/qa98pack" check "$root/share/qa98/samples" || fail "qa98pack check reported problems"

# Both man pages format without a warning.
for page in qa98 qa98pack; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man --warnings on $page(1): $warnings"
done

desktop-file-validate "$root/share/applications/$app_id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" ||
  fail "AppStream metadata"
for size in 32 48 64 128 256; do
  [ -s "$root/share/icons/hicolor/${size}x${size}/apps/$app_id.png" ] || fail "no ${size}px icon"
done
# Uninstalling removes every file the install wrote.
DESTDIR="$scratch/root" cmake -DMANIFEST="$build/install_manifest.txt" -P "$(dirname "$0")/../../cmake/Uninstall.cmake" >/dev/null
left=$(find "$scratch/root" -type f | head -n 5)
[ -z "$left" ] || fail "uninstall left files behind: $left"
[ ! -e "$root/share/qa98" ] || fail "uninstall left $root/share/qa98"
echo "install: ok"
