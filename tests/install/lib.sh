# shellcheck shell=bash
# What the install tests share (sourced): a scratch directory removed at the end, a temporary
# HOME, the failure report, a listing that shows any change to a tree, and running a desktop
# entry's command as a desktop would.
#
# The tests run the README's commands in one copy of the source tree (fresh_tree.sh makes it
# and runs `make run` there; the others reuse its build/run).

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A HOME of its own for what the commands and the reader write there. The compiler cache stays
# the user's, so that the build in the copy reuses what it can.
use_temporary_home() {
  if command -v ccache >/dev/null 2>&1; then
    CCACHE_DIR=${CCACHE_DIR:-$(ccache --get-config cache_dir)}
    local config
    config=$(ccache --show-stats --verbose 2>/dev/null | sed -n 's/^Config file: *//p')
    CCACHE_CONFIGPATH=${CCACHE_CONFIGPATH:-$config}
    export CCACHE_DIR CCACHE_CONFIGPATH
  fi
  export HOME="$scratch/home"
  mkdir -p "$HOME"
}

# Every entry under a directory with its type, mode and path, and for files their size, time
# and checksum: two listings differ when anything in it was added, removed or written.
listing() {
  (
    cd "$1" || exit 1
    find . -printf '%y %m %p\n' | sort
    find . -type f -printf '%s %T@ %p\n' | sort
    find . -type f -print0 | sort -z | xargs -0 -r sha256sum
  )
}

# The titles of the sample sets, as the title menu shows them.
sample_titles() {
  sed -n 's/^title: *//p' "$1"/samples/sets/*.qa
}

# run_desktop_entry ENTRY ROOT TREE: runs the Exec line of the installed desktop entry ENTRY as
# a desktop would, in an X server, from the home directory, with the paths of the installed
# tree put under ROOT (the scratch root a package was unpacked into; empty for a real prefix).
# Each --dir it names must exist in the installed tree. Keys end the run at the title menu, which
# must show the sample sets of TREE.
run_desktop_entry() {
  local entry=$1 root=$2 tree=$3 argument split
  local arguments=()
  split=$(python3 "$(dirname "${BASH_SOURCE[0]}")/desktop_exec.py" "$entry") ||
    fail "the Exec line of $entry: $split"
  mapfile -t arguments <<<"$split"
  [ "${#arguments[@]}" -gt 0 ] || fail "no Exec line in $entry"
  [[ "${arguments[0]}" == /* ]] || fail "Exec does not name the reader by its path: ${arguments[0]}"
  arguments[0]="$root${arguments[0]}"
  [ -x "${arguments[0]}" ] || fail "Exec names ${arguments[0]#"$root"}, which is not installed"
  for argument in "${arguments[@]:1}"; do
    if [[ "$argument" == --dir=* ]]; then
      [ -d "$root${argument#--dir=}" ] || fail "Exec names $argument, not in the installed tree"
    fi
  done
  local shots status=0
  shots=$(mktemp -d "$scratch/desktop-shots.XXXX")
  (cd "$HOME" && env -u WAYLAND_DISPLAY timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "${arguments[@]}" --keys=esc --snapshot-dir="$shots") >"$scratch/desktop.out" 2>&1 ||
    status=$?
  [ "$status" -eq 1 ] ||
    fail "the desktop entry's command ended with $status: $(cat "$scratch/desktop.out")"
  local title
  while read -r title; do
    grep -qF "$title" "$shots/0001.txt" ||
      fail "the desktop entry's command does not show \"$title\": $(cat "$shots/0001.txt")"
  done < <(sample_titles "$tree")
}
