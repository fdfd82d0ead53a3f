#!/usr/bin/env bash
# Builds Plinvar.scr and runs it under Wine. With a display (DISPLAY set) it runs there until
# it ends on input. Without one it runs on a private 1024 x 768 Xvfb screen for a few seconds
# over a test desktop and writes a screenshot to build/screenshot.png.
# Usage: scripts/run-saver.sh [switch]   (default /s; /c settings, /p <hwnd> preview)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows --target Plinvar

headless=0
[ -z "${DISPLAY:-}" ] && headless=1
[ "$headless" = 1 ] && PLINVAR_XVFB=1
# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh

scr=build/windows/Plinvar.scr
if [ "$headless" = 0 ]; then
  exec wine "$scr" "${@:-/s}"
fi

# Something to shimmer: a picture on the root window, as a desktop would show.
shot=build/screenshot.png
convert -size 1024x768 plasma:fractal -blur 0x2 \
  -font /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf -fill white -pointsize 72 \
  -gravity center -annotate 0 'Plinvar スクリーンセーバー' build/desktop.png
display -window root build/desktop.png 2>/dev/null &
viewer=$!
sleep 1
wine "$scr" "${@:-/s}" &
saver=$!
sleep "${PLINVAR_RUN_SECONDS:-6}"
import -window root "$shot"
echo "screenshot: $shot"
kill "$saver" 2>/dev/null || true
kill "$viewer" 2>/dev/null || true
wineserver -k 2>/dev/null || true
