#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for SECONDS each (60 unless told), one
# after another, over its seeds (written by make_fuzz_seeds from the tests' crafted files) and
# the corpus it grew before (build/fuzz/corpus/TARGET). Prints libFuzzer's closing line per
# target; any finding (a crash, a sanitizer report, a failed check, a leak, a time-out) fails
# the script, and its input is kept as build/fuzz/findings/TARGET-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null

build=build/fuzz
rm -rf "$build/seeds"
"$build/make_fuzz_seeds" "$build/seeds"
mkdir -p "$build/findings" "$build/logs"

failed=0
for seeds in "$build"/seeds/*/; do
  target=$(basename "$seeds")
  corpus="$build/corpus/$target"
  log="$build/logs/$target.log"
  mkdir -p "$corpus"
  if "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$build/findings/$target-" "$corpus" "$seeds" >"$log" 2>&1; then
    echo "$target: $(grep -E '^Done [0-9]+ runs' "$log" | tail -n 1)"
  else
    echo "$target: FINDING (log $log)"
    grep -E 'ERROR|SUMMARY|fuzz check failed|runtime error|Test unit written' "$log" | head -n 20
    failed=1
  fi
done
exit "$failed"
