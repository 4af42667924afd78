#!/usr/bin/env bash
# Runs every benchmark and prints the figures beside their marks: the
# programs driven through a pseudo-terminal (idle cost, clock, keys, bytes,
# hand-overs, reset, memory), the export of a full book, the roster import,
# the printed reports, then the grade reports and the attendance summary on
# Google Benchmark. Nothing here is a test: it prints figures.
# Usage: bench/run_all.sh [build folder] [samples per key figure]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
samples=${2:-31}
"$build/bin/tallywick_pty_bench" "$samples"
echo
"$build/bin/tallywick_export_bench" 11
echo
"$build/bin/tallywick_import_bench" "$samples"
echo
"$build/bin/tallywick_report_bench" 11
echo
if [[ -x "$build/bin/tallywick_bench" ]]; then
  "$build/bin/tallywick_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>&1 \
    | grep -E '^(Run on|Load|-+$|Benchmark|BM_.*_median)'
  echo "marks: each report under 2000 us, the attendance summary under 1000 us (medians of 5 runs)"
else
  echo "tallywick_bench was not built (Google Benchmark, libbenchmark-dev, is not installed)"
fi
