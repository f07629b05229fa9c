#!/usr/bin/env bash
# Installs the Debian packages (and the browser tests' npm packages) that qa98 needs, when any
# is missing, one group at a time:
#   run   building and running the reader and qa98pack (make run)
#   web   run's, and emscripten, Node.js and Chromium with the browser driver that the page's
#         benchmark uses (make web, make serve-web, make bench-web)
#   test  everything: web's, and the compilers, tools and libraries of every test, the
#         sanitizers, the fuzzers and their coverage, the X server of the window tests, the
#         lint, tmux for the terminal's figures, mtools and zip for the disk images and
#         archives the tests make (make test, make lint, make fuzz,
#         make bench; the default)
# Needs root (or sudo) only when something has to be installed.
set -euo pipefail

group="${1:-test}"
case "$group" in
  run | web | test) ;;
  *)
    echo "usage: $0 [run|web|test]" >&2
    exit 2
    ;;
esac

# scdoc and groff make the man pages, and the --help text that is made from them. libarchive
# and liblhasa read ZIP and LZH archives.
run_packages=(
  build-essential cmake ninja-build pkg-config libpng-dev zlib1g-dev libsdl2-dev libx11-dev
  unifont scdoc groff-base libarchive-dev liblhasa-dev
)
web_packages=(emscripten chromium)
test_packages=(
  clang clang-format clang-tidy libgtest-dev googletest libbenchmark-dev
  xvfb xdotool imagemagick x11-utils openbox python3 tmux
  man-db lintian desktop-file-utils appstream
  mtools zip
)

updated=false

# Installs those of the given packages that are missing.
install_missing() {
  local missing=()
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local runner=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      runner=(sudo)
    else
      echo "qa98 needs these Debian packages: ${missing[*]}" >&2
      echo "Install them as root: apt-get install ${missing[*]}" >&2
      exit 1
    fi
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if [ "$updated" = false ]; then
    "${runner[@]}" apt-get update -qq
    updated=true
  fi
  "${runner[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

install_missing "${run_packages[@]}"
[ "$group" = run ] && exit 0

install_missing "${web_packages[@]}"
# Node.js runs emscripten, the page's server and its browser driver; npm installs the driver.
# A Node.js that brings its own npm is taken as it is.
if ! command -v npm >/dev/null 2>&1; then
  install_missing nodejs npm
fi

# The browser driver's npm packages, exactly as locked; no install script runs, so nothing
# downloads a browser of its own (the page's tests and benchmark drive Debian's chromium).
web_tests="$(dirname "$0")/../tests/web"
if [ ! -f "$web_tests/node_modules/.package-lock.json" ] ||
  [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]; then
  echo "Installing the browser tests' npm packages"
  npm ci --prefix "$web_tests" --ignore-scripts --no-audit --no-fund --loglevel=error
fi
[ "$group" = web ] && exit 0

install_missing "${test_packages[@]}"

# The sanitizers' and fuzzers' runtime belongs to the clang that is installed, whatever its
# version: libclang-rt-N-dev for clang N.
clang_major=$(clang --version | sed -n 's/.*clang version \([0-9]*\)\..*/\1/p' | head -n 1)
if [ -z "$clang_major" ]; then
  echo "cannot tell the version of clang from 'clang --version'" >&2
  exit 1
fi
# make fuzz reads line coverage with the llvm-profdata and llvm-cov of the same version.
install_missing "libclang-rt-${clang_major}-dev" "llvm-${clang_major}"
