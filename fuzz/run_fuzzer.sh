#!/usr/bin/env sh
# Runs one fuzzer for a bounded number of inputs over its seed corpus and a scratch corpus.
set -eu
binary=$1 seeds=$2 work=$3
mkdir -p "$work"
if [ -d "$seeds" ]; then
  exec "$binary" -runs=20000 -max_len=40000 -timeout=10 "$work" "$seeds"
fi
exec "$binary" -runs=20000 -max_len=40000 -timeout=10 "$work"
