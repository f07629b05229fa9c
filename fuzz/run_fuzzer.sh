#!/usr/bin/env sh
# Runs one fuzzer for a bounded time over its seed corpus and a scratch corpus: at most
# FUZZ_CI_SECONDS (default 15) of fuzzing, and no single input longer than 5 s, so that a
# target never takes more than about 20 s of a test run whatever one input costs. The scratch
# corpus starts empty each time: libFuzzer runs every input it starts from before the clock
# starts, so a corpus grown by earlier runs would lengthen the run (make fuzz keeps its own).
set -eu
binary=$1 seeds=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
seconds=${FUZZ_CI_SECONDS:-15}
if [ -d "$seeds" ]; then
  exec "$binary" -max_total_time="$seconds" -max_len=40000 -timeout=5 "$work" "$seeds"
fi
exec "$binary" -max_total_time="$seconds" -max_len=40000 -timeout=5 "$work"
