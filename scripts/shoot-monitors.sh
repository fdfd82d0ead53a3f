#!/usr/bin/env bash
# Builds Plinvar.scr and runs it under Wine on two monitors (scripts/wine-monitors.sh: 1024 x 768
# and 800 x 600 right of it) over a folder of one portrait picture, which each monitor fits to
# its own height, and writes a picture of both monitors while they shimmer to
# build/screenshot-monitors.png (docs/screenshot-monitors.png with --docs). The strip of the X
# screen below the smaller monitor lies on no monitor: it is drawn dark grey in the picture, as
# is a line where the two monitors meet.
# Usage: scripts/shoot-monitors.sh [--docs]
set -euo pipefail
cd "$(dirname "$0")/.."
here=build/saver-monitors

if [ "${1:-}" = --inside ]; then
  # Run by wine-monitors.sh: the saver, and the capture furthest from the still pictures.
  out=$2
  wine "$here/Plinvar.scr" /s &
  saver=$!
  best=0
  end=$((SECONDS + ${PLINVAR_RUN_SECONDS:-6}))
  while [ "$SECONDS" -lt "$end" ]; do
    sleep 0.3
    import -window root "$here/capture.png"
    score=$(compare -metric AE -fuzz 8% "$here/still.png" "$here/capture.png" null: 2>&1 | cut -d' ' -f1 || true)
    score=${score%%.*}
    # A capture that differs in most of its pixels comes before the pictures are staged.
    [[ "$score" =~ ^[0-9]+$ ]] && [ "$score" -gt 400000 ] && continue
    if [[ "$score" =~ ^[0-9]+$ ]] && [ "$score" -gt "$best" ]; then
      best=$score
      cp "$here/capture.png" "$here/best.png"
    fi
  done
  kill "$saver" 2>/dev/null || true
  [ -f "$here/best.png" ] || { echo "shoot-monitors: the saver never showed" >&2; exit 1; }
  convert "$here/best.png" -fill '#303030' -draw 'rectangle 1024,600 1823,767' \
    -draw 'rectangle 1023,0 1024,599' "$out"
  echo "screenshot: $out ($best pixels differ from the still pictures)"
  exit 0
fi

out=build/screenshot-monitors.png
[ "${1:-}" = --docs ] && out=docs/screenshot-monitors.png

scripts/setup.sh >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows --target Plinvar

rm -rf "$here"
mkdir -p "$here/pictures"
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
convert -size 600x800 gradient:'#0b2d5c-#f7a44a' \
  -fill '#ffe9a8' -draw 'circle 300,260 300,170' \
  -fill '#2e3b4e' -draw 'polygon 0,800 0,560 160,430 330,600 470,470 600,560 600,800' \
  -fill white -font "$font" -pointsize 64 -annotate +150+120 'Plinvar' \
  -pointsize 30 -annotate +110+720 '二つのモニターに' -quality 92 "$here/pictures/縦長.jpg"
# The picture as each monitor fits it, standing still: 576 x 768 and 450 x 600, centred.
convert -size 1824x768 xc:black \
  \( "$here/pictures/縦長.jpg" -resize 576x768! \) -geometry +224+0 -composite \
  \( "$here/pictures/縦長.jpg" -resize 450x600! \) -geometry +1199+0 -composite "$here/still.png"
cp build/windows/Plinvar.scr "$here/Plinvar.scr"
export LC_ALL=ja_JP.UTF-8
# Wine's drive Z: is the root of the file system.
folder="Z:$(realpath "$here/pictures" | tr / '\\')"
printf '[Section]\r\n画像の設定=1\r\n画像のﾌｫﾙﾀﾞ=%s\r\n画像ﾁｪﾝｼﾞの順序=0\r\n画像のｻｲｽﾞ=1\r\n画像種類_0=1\r\n画像種類_1=1\r\n画像種類_2=1\r\n画像種類_3=1\r\nBGM有無=1\r\nBGMﾘﾋﾟｰﾄ=0\r\n' \
  "$folder" | iconv -f UTF-8 -t CP932 > "$here/Plinvar.ini"
scripts/wine-monitors.sh side "$0" --inside "$out"
