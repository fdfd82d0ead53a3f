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

# Something to shimmer: a picture in a window over the whole screen, as a desktop would show.
# (A picture on the root window itself does not survive the first Wine window there.)
shot=build/screenshot.png
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
convert -size 1024x768 gradient:'#1c4f8a-#9fd3e8' -font "$font" \
  -fill '#f4f4f4' -stroke '#404040' -draw 'rectangle 90,80 560,420' \
  -fill '#2a5caa' -stroke none -draw 'rectangle 90,80 560,108' \
  -fill white -pointsize 18 -annotate +100+101 'メモ帳 - Plinvar.txt' \
  -fill '#202020' -pointsize 22 -annotate +110+150 '水面のように揺れる画面' \
  -annotate +110+185 'Plinvar スクリーンセーバー' -annotate +110+220 '0123456789 ABCDEFG' \
  -fill '#ffd24a' -stroke '#805000' -draw 'circle 800,560 800,470' \
  -fill '#e8e8e8' -stroke '#404040' -draw 'rectangle 0,728 1024,768' \
  -fill '#303030' -stroke none -pointsize 20 -annotate +20+756 'スタート' build/desktop.png
display -geometry +0+0 -borderwidth 0 build/desktop.png 2>/dev/null &
viewer=$!
sleep 1
wine "$scr" "${@:-/s}" &
saver=$!
# The shimmer swells and ebbs every 1400 frames: keep the capture furthest from the still
# desktop, taken near a swell.
best=0
end=$((SECONDS + ${PLINVAR_RUN_SECONDS:-8}))
while [ "$SECONDS" -lt "$end" ]; do
  sleep 0.4
  import -window root build/capture.png
  score=$(compare -metric AE -fuzz 8% build/desktop.png build/capture.png null: 2>&1 | cut -d' ' -f1 || true)
  score=${score%%.*}
  if [[ "$score" =~ ^[0-9]+$ ]] && [ "$score" -gt "$best" ]; then
    best=$score
    cp build/capture.png "$shot"
  fi
done
echo "screenshot: $shot ($best pixels differ from the desktop)"
kill "$saver" 2>/dev/null || true
kill "$viewer" 2>/dev/null || true
wineserver -k 2>/dev/null || true
