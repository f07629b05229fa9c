#!/usr/bin/env bash
# `make deb` as the README gives it, in the shared fresh tree: the package's control fields, its
# file list, the changelog's compression and what lintian says (an error fails). Then, without
# installing anything on this machine, the package unpacked into a scratch root: the installed
# reader on the installed samples, and the desktop entry's command run as a desktop would, with
# the scratch root's paths, showing the samples.
#
#   deb_test.sh TREE VERSION
set -euo pipefail
# shellcheck source=tests/install/lib.sh
source "$(dirname "$0")/lib.sh"
tree=$1
version=$2
use_temporary_home
cd "$tree"

grep -q '^    make deb\b' README.md || fail "the README no longer says make deb"
deb="build/run/qa98_${version}_amd64.deb"
grep -qF "./$deb" README.md || fail "the README does not name $deb"
rm -f "$deb"
make deb >"$scratch/make.log" 2>&1 || fail "make deb: $(tail -n 30 "$scratch/make.log")"
[ -f "$deb" ] || fail "no $deb: $(ls build/run)"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = qa98 ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
maintainer=$(field Maintainer)
[[ "$maintainer" =~ ^qa98\ developers\ \<[^@\>]+@([^\>]+)\>$ ]] || fail "Maintainer: $maintainer"
domain=${BASH_REMATCH[1]}
[[ "$domain" != localhost* && "$domain" != *.localdomain && "$domain" != 127.* ]] ||
  fail "Maintainer address on localhost: $maintainer"
[[ "$(field Depends)" == *libc6* && "$(field Depends)" == *libpng* ]] ||
  fail "Depends not computed: $(field Depends)"
# The archive readers' libraries, which qa98 links.
[[ "$(field Depends)" == *libarchive* && "$(field Depends)" == *liblhasa* ]] ||
  fail "Depends lacks the archive libraries: $(field Depends)"
[ -n "$(field Description)" ] || fail "no Description"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$scratch/files"
for file in /usr/bin/qa98 /usr/bin/qa98pack /usr/share/qa98/samples/qaimg.dat \
  /usr/share/qa98/samples/qatxt.1 /usr/share/qa98/sources/sets/qatxt.1.qa \
  /usr/share/doc/qa98/copyright /usr/share/doc/qa98/changelog.gz \
  /usr/share/man/man1/qa98.1.gz /usr/share/man/man1/qa98pack.1.gz; do
  grep -qx "$file" "$scratch/files" || fail "$file is not in the package"
done
grep -q '^/usr/share/applications/.*\.desktop$' "$scratch/files" || fail "no desktop entry"
grep -q '^/usr/share/metainfo/.*\.metainfo\.xml$' "$scratch/files" || fail "no metainfo"
for size in 32 48 64 128 256; do
  grep -q "^/usr/share/icons/hicolor/${size}x${size}/apps/.*\.png$" "$scratch/files" ||
    fail "no ${size}px icon"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
# The changelog compressed with gzip -n: no file name and no time stamp in its header.
header=$(head -c 10 "$root/usr/share/doc/qa98/changelog.gz" | od -An -tx1 | tr -d ' \n')
[ "${header:6:2}" = 00 ] || fail "changelog.gz has flags ${header:6:2} (a name?)"
[ "${header:8:8}" = 00000000 ] || fail "changelog.gz has a time stamp"

lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1 | grep -v 'root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"

# The installed reader on the installed samples, headless, from the home directory.
status=0
(cd "$HOME" && "$root/usr/bin/qa98" --host=headless --keys=ret,esc,esc \
  --snapshot-dir="$scratch/shots") >"$scratch/out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "qa98 ended with $status: $(cat "$scratch/out")"
[ -s "$scratch/shots/0002.txt" ] || fail "no stage after Return: $(cat "$scratch/out")"

entries=("$root"/usr/share/applications/*.desktop)
[ "${#entries[@]}" -eq 1 ] || fail "desktop entries: ${entries[*]}"
desktop-file-validate "${entries[0]}" || fail "desktop entry"
run_desktop_entry "${entries[0]}" "$root" "$tree"
echo "deb: ok ($(field Installed-Size) KiB installed)"
