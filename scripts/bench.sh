#!/usr/bin/env bash
# Builds both presets and runs the benchmarks: the native ones on the memory backend, then the
# Windows-side ones under Wine on a private Xvfb screen. Each prints its ratio to its reference.
# Usage: scripts/bench.sh [native|windows|all]   (default all)
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-all}

scripts/setup.sh >/dev/null

if [ "$which" != windows ]; then
  cmake --preset native >/dev/null
  cmake --build --preset native
  for bench in build/native/*_bench; do
    echo "== $bench"
    "$bench" --benchmark_color=false
  done
fi

if [ "$which" != native ]; then
  cmake --preset windows >/dev/null
  cmake --build --preset windows
  PLINVAR_XVFB=1
  # shellcheck source=scripts/wine-env.sh
  source scripts/wine-env.sh
  for bench in build/windows/*_bench.exe; do
    echo "== $bench"
    (cd build/windows && wine "$(basename "$bench")")
  done
fi
