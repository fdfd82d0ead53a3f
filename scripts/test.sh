#!/usr/bin/env bash
# Builds both presets and runs every test: the unit tests on the memory backend, then the
# Windows-side tests of the real Plinvar.scr under Wine on a private Xvfb screen.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

cmake --preset native
cmake --build --preset native
ctest --preset native

cmake --preset windows
cmake --build --preset windows

PLINVAR_XVFB=1
# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh
ctest --preset windows
