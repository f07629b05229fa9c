#!/usr/bin/env bash
# Builds the Debian package of the build (CPack, as `make deb` does), then checks its control
# fields, its file list, the changelog's compression and what lintian says: an error fails.
#
#   deb_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1) ||
  fail "cpack: $(cat "$scratch/cpack.log")"
deb="$scratch/qa98_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb: $(ls "$scratch")"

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

# The changelog compressed with gzip -n: no file name and no time stamp in its header.
dpkg-deb -x "$deb" "$scratch/root"
header=$(head -c 10 "$scratch/root/usr/share/doc/qa98/changelog.gz" | od -An -tx1 | tr -d ' \n')
[ "${header:6:2}" = 00 ] || fail "changelog.gz has flags ${header:6:2} (a name?)"
[ "${header:8:8}" = 00000000 ] || fail "changelog.gz has a time stamp"

lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1 | grep -v 'root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"
echo "deb: ok ($(field Installed-Size) KiB installed)"
