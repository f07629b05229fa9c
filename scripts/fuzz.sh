#!/usr/bin/env bash
# make fuzz: runs every fuzz target (fuzz/*.cpp) for FUZZ_SECONDS (default 60) each, one at a
# time, in the sanitizer build, on its seed corpus and the corpus it has grown in earlier runs
# (build/fuzz-corpus/NAME). Then it replays each
# corpus in a coverage build of its own (build/fuzz-coverage) and prints per target: inputs
# executed, edges reached, line coverage of the files the target aims at, and findings (the
# inputs libFuzzer saved under build/fuzz-report/findings/NAME/). Exits 1 if any target found
# something.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
# FUZZ_TARGETS="document_fuzz text_fuzz" runs only those; FUZZ_REPORT moves the report.
clang_major=$(clang --version | sed -n 's/.*clang version \([0-9]*\)\..*/\1/p' | head -n 1)
profdata=llvm-profdata-${clang_major}
cov=llvm-cov-${clang_major}
report=${FUZZ_REPORT:-build/fuzz-report}

# The files each target aims at: its line coverage is counted over these.
declare -A aims=(
  [archive_fuzz]="src/volumes/archive_file_system.cpp src/volumes/archive_libarchive.cpp src/volumes/archive_lzh.cpp"
  [d88_fuzz]="src/volumes/d88_image.cpp src/volumes/fat_file_system.cpp"
  [fat_fuzz]="src/volumes/fat_file_system.cpp src/volumes/folder_volume.cpp src/volumes/file_system.cpp"
  [fdi_fuzz]="src/volumes/disk_images.cpp src/volumes/fat_file_system.cpp"
  [hdi_fuzz]="src/volumes/disk_images.cpp src/volumes/partition_table.cpp src/volumes/fat_file_system.cpp"
  [nhd_fuzz]="src/volumes/disk_images.cpp src/volumes/partition_table.cpp src/volumes/fat_file_system.cpp"
  [catalogue_fuzz]="src/content/catalogue.cpp src/machine/file_search.cpp src/machine/file_table.cpp src/common/dos_name.cpp"
  [console_fuzz]="src/machine/console.cpp src/machine/text_screen.cpp"
  [document_fuzz]="src/content/text_file.cpp src/formats/text_format.cpp src/flow/document.cpp src/flow/present_document.cpp src/present/paging_keys.cpp src/present/typewriter.cpp"
  [image_fuzz]="src/formats/image_format.cpp src/authoring/data_check.cpp"
  [keys_fuzz]="src/hosts/automation/key_script.cpp"
  [options_fuzz]="src/hosts/options.cpp src/hosts/automation/key_script.cpp"
  [pack_source_fuzz]="src/authoring/set_source.cpp src/authoring/set_source_outline.cpp src/authoring/set_source_title.cpp src/authoring/set_source_questions.cpp src/authoring/set_source_answers.cpp src/authoring/set_source_compilation.cpp src/authoring/set_source_writer.cpp tools/qa98pack/portrait_files.cpp"
  [portrait_png_fuzz]="tools/qa98pack/portrait_files.cpp tools/qa98pack/png_image_data.cpp"
  [round_trip_fuzz]="src/authoring/unpacking.cpp src/authoring/set_source_writer.cpp src/authoring/captions_source.cpp src/authoring/source_text.cpp"
  [terminal_fuzz]="src/hosts/terminal/terminal_frame.cpp src/hosts/terminal/terminal_input.cpp src/hosts/terminal/cell_colours.cpp"
  [text_fuzz]="src/formats/text_format.cpp src/authoring/data_check.cpp"
)

if [ -n "${FUZZ_TARGETS:-}" ]; then
  read -r -a names <<<"$FUZZ_TARGETS"
else
  mapfile -t names < <(find fuzz -maxdepth 1 -name '*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
fi
targets=("${names[@]/#/fuzz_}")

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --target "${targets[@]}"
cmake --preset fuzz-coverage >/dev/null
cmake --build --preset fuzz-coverage --target "${targets[@]}"

rm -rf "$report"
mkdir -p "$report"
rows=()
found_any=0
for name in "${names[@]}"; do
  corpus=build/fuzz-corpus/$name
  findings=$report/findings/$name
  mkdir -p "$corpus" "$findings"
  seeds=fuzz/corpus/$name
  [ -d "$seeds" ] || seeds=
  echo "fuzzing $name for ${seconds}s"
  status=0
  build/sanitize/fuzz/fuzz_"$name" -max_total_time="$seconds" -timeout=10 -max_len=40000 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" $seeds \
    >"$report/$name.log" 2>&1 || status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$report/$name.log" | tail -n 1)
  edges=$(grep -o 'cov: [0-9]*' "$report/$name.log" | tail -n 1 | cut -d' ' -f2)
  saved=$(find "$findings" -type f | wc -l)
  if [ "$status" -ne 0 ] || [ "$saved" -ne 0 ]; then
    found_any=1
    finding="$saved saved (exit $status; $report/$name.log)"
  else
    finding=none
  fi

  # Every input of the corpus once, in the coverage build.
  LLVM_PROFILE_FILE="$report/$name.profraw" build/fuzz-coverage/fuzz/fuzz_"$name" -runs=0 \
    -timeout=60 "$corpus" $seeds >"$report/$name.coverage.log" 2>&1 || true
  "$profdata" merge -sparse "$report/$name.profraw" -o "$report/$name.profdata"
  read -r -a files <<<"${aims[$name]:-}"
  "$cov" report build/fuzz-coverage/fuzz/fuzz_"$name" -instr-profile="$report/$name.profdata" \
    "${files[@]}" >"$report/$name.coverage.txt"
  # The TOTAL row: lines are the 8th (count) and 9th (missed) columns.
  lines=$(awk '/^TOTAL/ { covered = $8 - $9; printf "%d/%d (%.1f%%)", covered, $8, $8 ? 100 * covered / $8 : 0 }' \
    "$report/$name.coverage.txt")
  rows+=("$(printf '%-18s %12s %7s  %-22s %s' "$name" "${executions:-?}" "${edges:-?}" "$lines" "$finding")")
done

echo
printf '%-18s %12s %7s  %-22s %s\n' target executions edges "lines of its files" findings
printf '%s\n' "${rows[@]}" | tee "$report/summary.txt"
echo "(per-file coverage: $report/NAME.coverage.txt; logs: $report/NAME.log)"
exit "$found_any"
