#!/usr/bin/env bash
# Builds Plinvar.scr and runs it under Wine. With a display (DISPLAY set) it runs there until
# it ends on input. Without one it runs on a private 1024 x 768 Xvfb screen for a few seconds
# over a test desktop and writes a screenshot to build/screenshot.png.
# With --pictures it runs over a folder of generated pictures instead of the desktop: a copy of
# the module in build/saver-pictures/ with a Plinvar.ini beside it that turns the pictures on;
# the headless screenshot goes to build/screenshot-pictures.png.
# Usage: scripts/run-saver.sh [--pictures] [switch]   (default /s; /c settings, /p <hwnd> preview)
set -euo pipefail
cd "$(dirname "$0")/.."

pictures=0
if [ "${1:-}" = --pictures ]; then
  pictures=1
  shift
fi

scripts/setup.sh >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows --target Plinvar

headless=0
[ -z "${DISPLAY:-}" ] && headless=1
[ "$headless" = 1 ] && PLINVAR_XVFB=1
# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh

scr=build/windows/Plinvar.scr
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
if [ "$pictures" = 1 ]; then
  # Pictures of three kinds, in name order a wide landscape, a tall one and a square one; the
  # settings show them fitted to the screen in name order, without music.
  here=build/saver-pictures
  rm -rf "$here"
  mkdir -p "$here/pictures"
  convert -size 1500x1000 gradient:'#0b2d5c-#f7a44a' \
    -fill '#ffe9a8' -draw 'circle 1080,560 1080,470' \
    -fill '#2e3b4e' -draw 'polygon 0,1000 0,640 260,430 520,660 760,380 1060,700 1300,520 1500,640 1500,1000' \
    -fill '#16324f' -draw 'rectangle 0,790 1500,1000' \
    -fill '#f4d28a' -draw 'rectangle 1030,800 1130,990' \
    -fill white -font "$font" -pointsize 64 -annotate +70+130 'Plinvar' \
    -pointsize 34 -annotate +74+190 '水面のように揺れる写真' -quality 92 "$here/pictures/1 夕暮れ.jpg"
  convert -size 600x800 gradient:'#d8f1ff-#3d8f5a' \
    -fill '#c0392b' -draw 'circle 300,300 300,170' -fill '#7a4a21' -draw 'rectangle 285,430 315,800' \
    "BMP3:$here/pictures/2 木.bmp"
  convert -size 700x700 xc:'#20243a' -fill '#f5f5f5' -draw 'circle 350,350 350,120' \
    -fill '#20243a' -draw 'circle 430,300 430,140' -colors 64 "$here/pictures/3 月.gif"
  cp "$scr" "$here/Plinvar.scr"
  folder=$(winepath -w "$here/pictures")
  printf '[Section]\r\n画像の設定=1\r\n画像のﾌｫﾙﾀﾞ=%s\r\n画像ﾁｪﾝｼﾞの順序=0\r\n画像のｻｲｽﾞ=1\r\n画像種類_0=1\r\n画像種類_1=1\r\n画像種類_2=1\r\n画像種類_3=1\r\nBGM有無=1\r\nBGMﾘﾋﾟｰﾄ=0\r\n' \
    "$folder" | iconv -f UTF-8 -t CP932 > "$here/Plinvar.ini"
  scr=$here/Plinvar.scr
fi

if [ "$headless" = 0 ]; then
  exec wine "$scr" "${@:-/s}"
fi

if [ "$pictures" = 1 ]; then
  # The first picture as it stands still, fitted: the capture furthest from it shimmers most.
  shot=build/screenshot-pictures.png
  convert -size 1024x768 xc:black \( "$here/pictures/1 夕暮れ.jpg" -resize 1024x683! \) \
    -geometry +0+43 -composite build/still.png
  still=build/still.png
  viewer=
  # The first ebb comes after 1400 frames, a few seconds in: the captures stay before it.
  seconds=${PLINVAR_RUN_SECONDS:-3}
else
  # Something to shimmer: a picture in a window over the whole screen, as a desktop would show.
  # (A picture on the root window itself does not survive the first Wine window there.)
  shot=build/screenshot.png
  convert -size 1024x768 gradient:'#1c4f8a-#9fd3e8' -font "$font" \
    -fill '#f4f4f4' -stroke '#404040' -draw 'rectangle 90,80 560,420' \
    -fill '#2a5caa' -stroke none -draw 'rectangle 90,80 560,108' \
    -fill white -pointsize 18 -annotate +100+101 'メモ帳 - Plinvar.txt' \
    -fill '#202020' -pointsize 22 -annotate +110+150 '水面のように揺れる画面' \
    -annotate +110+185 'Plinvar スクリーンセーバー' -annotate +110+220 '0123456789 ABCDEFG' \
    -fill '#ffd24a' -stroke '#805000' -draw 'circle 800,560 800,470' \
    -fill '#e8e8e8' -stroke '#404040' -draw 'rectangle 0,728 1024,768' \
    -fill '#303030' -stroke none -pointsize 20 -annotate +20+756 'スタート' build/desktop.png
  still=build/desktop.png
  display -geometry +0+0 -borderwidth 0 build/desktop.png 2>/dev/null &
  viewer=$!
  sleep 1
  seconds=${PLINVAR_RUN_SECONDS:-8}
fi
wine "$scr" "${@:-/s}" &
saver=$!
[ "$pictures" = 1 ] && sleep 1.5  # the module starts and stages its first picture
# The shimmer swells and ebbs every 1400 frames: keep the capture furthest from the still
# picture, taken near a swell.
best=0
end=$((SECONDS + seconds))
while [ "$SECONDS" -lt "$end" ]; do
  sleep 0.3
  import -window root build/capture.png
  score=$(compare -metric AE -fuzz 8% "$still" build/capture.png null: 2>&1 | cut -d' ' -f1 || true)
  score=${score%%.*}
  # Over the pictures, a capture that differs in most of its pixels shows the next picture.
  [ "$pictures" = 1 ] && [[ "$score" =~ ^[0-9]+$ ]] && [ "$score" -gt 400000 ] && continue
  if [[ "$score" =~ ^[0-9]+$ ]] && [ "$score" -gt "$best" ]; then
    best=$score
    cp build/capture.png "$shot"
  fi
done
echo "screenshot: $shot ($best pixels differ from the still picture)"
kill "$saver" 2>/dev/null || true
[ -n "$viewer" ] && kill "$viewer" 2>/dev/null || true
wineserver -k 2>/dev/null || true
