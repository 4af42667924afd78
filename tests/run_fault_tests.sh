#!/usr/bin/env bash
# Runs the fault tests of an existing build folder (default: build) and prints
# each table's tally, then one line for them all.
set -uo pipefail
build="${1:-build}"
ctest --test-dir "$build" -V -j"$(nproc)" \
  -R 'Hostile|ExitPaths|FaultTable|FaultShim|Misuse|KeyStorm|ReadOnly|FolderLock|FileModes|ScreenCharacters|ResetMarker|HandOverPath|ImportEndToEnd.EveryChanging' |
  sed -n 's/^[0-9]*: \(.*cases tried.*\)$/\1/p' | sort |
  awk '{ print; tried += $(NF-4); failed += $(NF-1) } END { printf "all fault tests: %d cases tried, %d failures\n", tried, failed; exit failed > 0 }'
status=("${PIPESTATUS[@]}")
[ "${status[0]}" -eq 0 ] && [ "${status[3]}" -eq 0 ]
