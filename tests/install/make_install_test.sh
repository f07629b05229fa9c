#!/usr/bin/env bash
# `make install` and `make uninstall` as the README gives them, in the shared fresh tree, into
# the prefix the README names in a temporary HOME that already holds files of other programs.
# The installed programs are used as a user would: the reader on its samples, from anywhere, and
# from a copy of the tree moved elsewhere; the checker; the man pages and their examples; the
# desktop entry's command in an X server; the metadata through their validators. Before that
# (a reader run writes into HOME as any program may): uninstalling leaves the HOME as it was; a
# manifest naming a file outside the prefix is refused; the files of an install that fails half
# way are removed too. Last, a DESTDIR install is used and undone.
#
#   make_install_test.sh TREE
set -euo pipefail
# shellcheck source=tests/install/lib.sh
source "$(dirname "$0")/lib.sh"
tree=$1
use_temporary_home
cd "$tree"

# shellcheck disable=SC2016 # run as a shell would, where the README's $HOME expands
install_command='make install PREFIX=$HOME/.local'
grep -qxF "    $install_command" README.md || fail "the README no longer says $install_command"
grep -q '^    make uninstall\b' README.md || fail "the README no longer says make uninstall"
prefix="$HOME/.local"
manifest=build/run/make-install-manifest.txt

# Files of other programs where qa98's go, and one beside the prefix.
mkdir -p "$prefix/bin" "$prefix/share/applications"
printf '#!/bin/sh\n' >"$prefix/bin/other-tool"
chmod +x "$prefix/bin/other-tool"
printf '[Desktop Entry]\nName=Other\n' >"$prefix/share/applications/other.desktop"
printf 'planted\n' >"$HOME/planted"
listing "$HOME" >"$scratch/before"

make_as_written() {
  local log="$scratch/make.log"
  bash -c "$1" >"$log" 2>&1 || fail "$1: $(tail -n 30 "$log")"
}
make_as_written "$install_command"
listing "$HOME" >"$scratch/installed"

# A manifest naming a file outside the prefix is refused, and nothing is removed.
cp "$manifest" "$scratch/manifest"
printf 'file %s\n' "$HOME/planted" >>"$manifest"
make uninstall >"$scratch/out" 2>&1 && fail "make uninstall took a manifest naming $HOME/planted"
grep -qF "$HOME/planted" "$scratch/out" ||
  fail "the refusal does not name the file: $(cat "$scratch/out")"
listing "$HOME" | diff "$scratch/installed" - ||
  fail "make uninstall removed files from a manifest it refused"
cp "$scratch/manifest" "$manifest"

make_as_written "make uninstall"
listing "$HOME" | diff "$scratch/before" - || fail "make uninstall left or touched the above"
[ ! -e "$manifest" ] || fail "make uninstall kept its manifest"

# An install that fails half way (a file where it needs the man pages' directory): make
# uninstall removes what it had put in place, and only that.
printf 'in the way\n' >"$prefix/share/man"
listing "$HOME" >"$scratch/before"
bash -c "$install_command" >"$scratch/out" 2>&1 && fail "make install went past $prefix/share/man"
tr -s ' \n' '  ' <"$scratch/out" | grep -qF "make uninstall removes them" ||
  fail "the failed install does not say what to do: $(tail -n 5 "$scratch/out")"
[ -x "$prefix/bin/qa98" ] || fail "the failed install put nothing in place, so it tests nothing"
make_as_written "make uninstall"
listing "$HOME" | diff "$scratch/before" - ||
  fail "after a failed install, make uninstall left the above"

# Installed again, used as a user would.
rm "$prefix/share/man"
make_as_written "$install_command"

# The reader, started where there are no sets, shows the samples it came with, and says so.
mkdir "$scratch/empty"
status=0
(cd "$scratch/empty" && "$prefix/bin/qa98" --host=headless --keys=esc \
  --snapshot-dir="$scratch/shots") >"$scratch/out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "qa98 ended with $status: $(cat "$scratch/out")"
while read -r title; do
  grep -qF "$title" "$scratch/shots/0001.txt" || fail "the menu lacks \"$title\""
done < <(sample_titles "$tree")
grep -qF "showing the samples that came with qa98, in $prefix/share/qa98/samples" "$scratch/out" ||
  fail "qa98 did not say where the sets it shows are: $(cat "$scratch/out")"

# Named with --dir, from anywhere.
status=0
(cd "$scratch" && "$prefix/bin/qa98" --host=headless --dir="$prefix/share/qa98/samples" \
  --keys=ret --snapshot-dir="$scratch/shots-dir") >"$scratch/out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "qa98 --dir ended with $status: $(cat "$scratch/out")"
[ -s "$scratch/shots-dir/0002.txt" ] || fail "no stage after Return: $(cat "$scratch/out")"

# A directory with a set but no image data file stays the disk: the reader stops and names the
# installed samples and the option that opens them, wherever the installed tree is.
mkdir "$scratch/half"
cp "$prefix/share/qa98/samples/qatxt.1" "$scratch/half/"
mkdir -p "$scratch/moved"
cp -a "$prefix" "$scratch/moved/"
for moved in "$prefix" "$scratch/moved/.local"; do
  (cd "$scratch/half" && "$moved/bin/qa98" --host=headless) >"$scratch/out" 2>&1 || true
  grep -qF -- "--dir=$moved/share/qa98/samples" "$scratch/out" ||
    fail "no hint of the installed samples from $moved: $(cat "$scratch/out")"
done
rm -rf "$scratch/moved"

"$prefix/bin/qa98pack" check "$prefix/share/qa98/samples" >/dev/null ||
  fail "qa98pack check reported problems"

for page in qa98 qa98pack; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" \
    2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man --warnings on $page(1): $warnings"
done

app_id=$(basename "$prefix"/share/applications/org.*.desktop .desktop)
entry="$prefix/share/applications/$app_id.desktop"
desktop-file-validate "$entry" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" ||
  fail "AppStream metadata"
for size in 32 48 64 128 256; do
  [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png" ] || fail "no ${size}px icon"
done
run_desktop_entry "$entry" "" "$tree"

# The man pages' examples, as written but for the installed tree's place (/usr there, the
# prefix here) and a scratch /tmp. A block's lines end in "++"; the terminal's example needs a
# terminal to show in, which a test has not.
mkdir -p "$scratch/examples" "$scratch/tmp"
examples=0
for page in docs/man/qa98.1.scd docs/man/qa98pack.1.scd; do
  while IFS= read -r line; do
    [[ "$line" == *--host=terminal* ]] && continue
    examples=$((examples + 1))
    status=0
    (cd "$scratch/examples" && PATH="$prefix/bin:$PATH" env -u DISPLAY -u WAYLAND_DISPLAY \
      bash -c "$line" </dev/null) >"$scratch/out" 2>&1 || status=$?
    expected=0
    [[ "$line" == qa98\ * ]] && expected=1
    [ "$status" -eq "$expected" ] ||
      fail "$page: \`$line\` ended with $status: $(cat "$scratch/out")"
  done < <(awk '
      /^# / { inside = ($0 == "# EXAMPLES"); next }
      inside && (/^\t/ || continued) {
        line = $0; sub(/^\t/, "", line)
        continued = sub(/\+\+$/, "", line)
        print line
      }' "$page" |
    sed -e 's/\\\(.\)/\1/g' -e "s|/tmp/|$scratch/tmp/|g" -e "s|/usr/|$prefix/|g")
done
[ "$examples" -ge 6 ] || fail "only $examples examples in the man pages"
[ -s "$scratch/examples/my-set-screens/sheet.png" ] || fail "the preview example wrote no sheet"

# Into a DESTDIR, under a prefix with a space: the entry names the reader where it will be, and
# its command works once the tree is there; make uninstall, which needs no DESTDIR, refuses
# another one.
stage="$scratch/stage"
make_as_written "make install 'PREFIX=/opt/qa 98' DESTDIR=$stage"
entry="$stage/opt/qa 98/share/applications/$app_id.desktop"
grep -qxF 'Exec="/opt/qa 98/bin/qa98" --host=window' "$entry" ||
  fail "the entry under DESTDIR: $(grep Exec "$entry")"
run_desktop_entry "$entry" "$stage" "$tree"
DESTDIR="$scratch/elsewhere" make uninstall >"$scratch/out" 2>&1 &&
  fail "make uninstall took DESTDIR=$scratch/elsewhere"
[ -x "$stage/opt/qa 98/bin/qa98" ] || fail "a refused make uninstall removed files"
# Files it cannot remove (a directory made read-only; immutable for root) fail it, and it keeps
# its manifest, so that a second run by someone who may finishes the work.
bin="$stage/opt/qa 98/bin"
lock=(chmod a-w) unlock=(chmod u+w)
if [ "$(id -u)" -eq 0 ]; then lock=(chattr +i) unlock=(chattr -i); fi
if "${lock[@]}" "$bin" 2>/dev/null; then
  status=0
  make uninstall >"$scratch/out" 2>&1 || status=$?
  "${unlock[@]}" "$bin"
  [ "$status" -ne 0 ] || fail "make uninstall succeeded without removing $bin/qa98"
  grep -qF "$bin/qa98" "$scratch/out" ||
    fail "make uninstall did not say what it left: $(cat "$scratch/out")"
  [ -e "$manifest" ] || fail "make uninstall dropped its manifest with files left"
fi
make_as_written "make uninstall"
[ -z "$(find "$stage" -mindepth 1 ! -path "$stage/opt")" ] ||
  fail "make uninstall left $(find "$stage" -mindepth 1)"
echo "make install: ok ($examples man page examples)"
