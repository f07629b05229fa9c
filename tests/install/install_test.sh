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
