#!/usr/bin/env bash
# Builds both presets and runs the benchmarks: the native ones on the memory backend, then the
# Windows-side ones under Wine on a private Xvfb screen. Each prints its ratio to its reference;
# the shimmer frame also gets its count of instructions beside its wall time.
# Under Wine, screen_frame_rate_bench times the real Plinvar.scr from outside against a bare saver
# process, in PLINVAR_SCREEN_ROUNDS interleaved rounds (13 by default, about 25 s a round), on
# one monitor and then on two; staging_bench stages photos of 12 to 200 megapixels in a process
# of their own, each with its time and the peak memory of that process read from /proc.
# On Linux, frame_rate_bench runs the shimmer unpaced (-delay 0) against a bare Xlib loop, and
# hack_load_bench runs the real hack from outside: its and the X server's processor time at the
# default delay against XScreenSaver's distort, a folder's picture's stay, a 192-megapixel photo's
# peak memory.
# Usage: scripts/bench.sh [native|linux|windows|all]   (default all)
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-all}

scripts/setup.sh >/dev/null

if [ "$which" != windows ]; then
  cmake --preset native >/dev/null
  cmake --build --preset native -j4
  for bench in build/native/*_bench; do
    echo "== $bench"
    "$bench" --benchmark_color=false
  done

  # The wall time of a frame this short moves with where the buffers land in memory; the count
  # of instructions a frame does not. Callgrind counts inside each frame function only.
  echo "== instructions per frame (callgrind, 1024 x 768)"
  frames=40
  count_frame() {
    local out
    out=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="*::$1()" \
      build/native/frame_bench --frames=$frames >/dev/null 2>&1
    awk -v frames=$frames '/^totals:/ { printf "%.0f", $2 / frames }' "$out"
    rm -f "$out"
  }
  seam=$(count_frame Seam_Frame)
  reference=$(count_frame Reference_Frame)
  awk -v s="$seam" -v r="$reference" 'BEGIN {
    printf "  seam frame       %10d instructions\n  reference loop   %10d instructions\n", s, r
    printf "  ratio            %10.3f (goal 1.10 or less: %s)\n", s / r, s / r <= 1.10 ? "met" : "missed"
  }'
fi

if [ "$which" = all ] || [ "$which" = linux ]; then
  cmake --preset linux >/dev/null
  cmake --build --preset linux -j4
  echo "== build/linux/linux_frame_rate_bench (the hack's shimmer vs a bare Xlib loop, 1024 x 768)"
  (
    # shellcheck source=scripts/xvfb.sh
    source scripts/xvfb.sh
    PLINVAR_SCREEN=1024x768x24
    plinvar_start_xvfb
    trap plinvar_kill_xvfb EXIT
    build/linux/linux_frame_rate_bench "${PLINVAR_LINUX_ROUNDS:-9}"
    echo "== build/linux/linux_hack_load_bench (the real hack from outside, 1024 x 768)"
    PLINVAR_XVFB_PID=$PLINVAR_XVFB_PID build/linux/linux_hack_load_bench
  )
fi

if [ "$which" = all ] || [ "$which" = windows ]; then
  cmake --preset windows >/dev/null
  cmake --build --preset windows -j4
  PLINVAR_XVFB=1
  # shellcheck source=scripts/wine-env.sh
  source scripts/wine-env.sh
  for bench in build/windows/*_bench.exe; do
    echo "== $bench"
    (cd build/windows && wine "$(basename "$bench")")
  done
  # The same from outside on two monitors, 1024 x 768 and 800 x 600 beside it: both programs
  # cover both.
  echo "== build/windows/screen_frame_rate_bench.exe on two monitors"
  scripts/wine-monitors.sh side wine build/windows/screen_frame_rate_bench.exe
fi
