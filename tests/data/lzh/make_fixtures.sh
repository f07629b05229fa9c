#!/usr/bin/env bash
# Made the LZH fixtures beside this script, once, with Debian's jlha-utils (a Java LHA): no LHA
# writer without Java is packaged, so the archives are kept here and the tests need no Java.
# Each holds qaimg.dat and qatxt.1 (copies of two sample data files, kept here too) in the
# folder SETS/表, whose Shift-JIS name ends in the byte 0x5C ('\'), as the methods and header
# levels of the era wrote them:
#   set-lh5.lzh   -lh5-, level 0 headers (the path in the name field, parted by '\')
#   set-lh6.lzh   -lh6-, level 1 headers
#   set-lh7.lzh   -lh7-, level 2 headers (the folders in an extended header, parted by 0xFF)
# jlha's front end writes no -lh1-; the tests write -lh0- archives themselves
# (tests/support/disk_fixtures.cpp).
# Run again only to change the fixtures: apt-get install jlha-utils, then this script.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/SETS/表"
cp qaimg.dat qatxt.1 "$work/SETS/表/"
rm -f set-lh5.lzh set-lh6.lzh set-lh7.lzh
# y: names from UTF-8 into Shift-JIS, as the archives of the era held them.
export LANG=C.UTF-8
(
  cd "$work"
  jlha a0o5y set-lh5.lzh SETS/表/qaimg.dat SETS/表/qatxt.1 >/dev/null
  jlha a1o6y set-lh6.lzh SETS/表/qaimg.dat SETS/表/qatxt.1 >/dev/null
  jlha a2o7y set-lh7.lzh SETS/表/qaimg.dat SETS/表/qatxt.1 >/dev/null
)
mv "$work"/set-lh*.lzh .
