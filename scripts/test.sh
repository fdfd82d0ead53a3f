#!/usr/bin/env bash
# Builds every preset and runs every test: the unit tests on the memory backend, every fuzz
# target for 30 s (scripts/fuzz.sh), the Linux hack's tests on a private Xvfb screen (the one
# under the XScreenSaver daemon on a screen of its own), the Windows-side tests of the real
# Plinvar.scr under Wine on a private Xvfb, then the release packages as users install them
# (tests/packages/packages_test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

cmake --preset native
cmake --build --preset native
ctest --preset native

scripts/fuzz.sh 30

cmake --preset linux
cmake --build --preset linux
(
  # shellcheck source=scripts/xvfb.sh
  source scripts/xvfb.sh
  plinvar_start_xvfb
  trap plinvar_kill_xvfb EXIT
  ctest --preset linux
)

cmake --preset windows
cmake --build --preset windows

(
  PLINVAR_XVFB=1
  # shellcheck source=scripts/wine-env.sh
  source scripts/wine-env.sh
  ctest --preset windows
)

tests/packages/packages_test.sh
