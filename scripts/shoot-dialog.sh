#!/usr/bin/env bash
# Builds Plinvar.scr, opens its settings dialog (/c) under Wine on a private 1024 x 768 Xvfb
# screen with the images switched on (so that every control is enabled) and track 7 to repeat,
# and writes a picture of the dialog to build/dialog.png (docs/dialog.png with --docs). With
# --pictures the settings file also names a folder of generated pictures, which the dialog lists,
# and the wide one is clicked so that it is previewed: build/dialog-pictures.png
# (docs/dialog-pictures.png). With --dpi N the screen is one of N dots per inch for the run (the
# prefix's setting is put back after): build/dialog-Ndpi.png (docs/dialog-Ndpi.png). With
# --english it runs in the prefix of code page 1252 with an English UI language
# (scripts/wine-code-page.sh's), where the dialog speaks English: build/dialog-english.png
# (docs/dialog-english.png); with --dpi N too: build/dialog-english-Ndpi.png.
# There is no window manager on that screen, so Wine is asked to draw the caption bar itself for
# the length of the run, with the glyph font of its caption buttons (from fonts-wine) in the
# prefix's font folder, where this Wine looks for it.
# Usage: scripts/shoot-dialog.sh [--docs] [--english] [--pictures | --dpi N]
set -euo pipefail
cd "$(dirname "$0")/.."

place=build
name=dialog
dpi=
english=
usage() { echo "usage: $0 [--docs] [--english] [--pictures | --dpi N]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --docs) place=docs ;;
    --pictures) name=dialog-pictures ;;
    --english) english=1 ;;
    --dpi) [ $# -ge 2 ] || usage; dpi=$2; shift ;;
    *) usage ;;
  esac
  shift
done
if [ -n "$dpi" ]; then
  # The clicks of --pictures are placed in 96-dpi pixels.
  [ "$name" = dialog ] || usage
  name=dialog-${dpi}dpi
fi
caption='Plinvarの設定'
if [ -n "$english" ]; then
  name=${name/dialog/dialog-english}
  caption='Plinvar Settings'
  export PLINVAR_LOCALE=en_US.UTF-8
  export WINEPREFIX=$PWD/build/wineprefix-1252
fi
out=$place/$name.png

scripts/setup.sh >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows --target Plinvar

PLINVAR_XVFB=1
# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh

# A folder of its own with its own settings file: the images on, track 7 to repeat, and for
# --pictures the folder of pictures. In code page 932, or for --english in the Unicode form
# that every code page reads.
run=$(mktemp -d)
cp build/windows/Plinvar.scr "$run/"
folder_line=
# The pictures lie in C:\写真 of the prefix for the length of the run.
pictures="$WINEPREFIX/drive_c/写真"
if [ "$name" = dialog-pictures ]; then
  font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
  rm -rf "$pictures"
  mkdir "$pictures"
  convert -size 640x427 gradient:'#0b2d5c-#f7a44a' -fill '#ffe9a8' -draw 'circle 460,240 460,200' \
    -fill '#2e3b4e' -draw 'polygon 0,427 0,270 110,180 220,280 330,160 450,300 560,220 640,270 640,427' \
    -fill white -font "$font" -pointsize 40 -annotate +30+70 'Plinvar' -quality 92 \
    "$pictures/夕暮れ.jpg"
  convert -size 300x400 gradient:'#d8f1ff-#3d8f5a' -fill '#c0392b' -draw 'circle 150,150 150,85' \
    -fill '#7a4a21' -draw 'rectangle 142,215 158,400' "BMP3:$pictures/木.bmp"
  convert -size 350x350 xc:'#20243a' -fill '#f5f5f5' -draw 'circle 175,175 175,60' \
    -fill '#20243a' -draw 'circle 215,150 215,70' -colors 64 "$pictures/月.gif"
  folder_line="画像のﾌｫﾙﾀﾞ=$(winepath -w "$pictures")"$'\r\n'
fi
if [ -n "$english" ]; then
  { printf '\xff\xfe'
    printf '[Section]\r\n画像の設定=1\r\n%sBGMﾘﾋﾟｰﾄ=7\r\n' "$folder_line" | iconv -f UTF-8 -t UTF-16LE
  } >"$run/Plinvar.ini"
else
  printf '[Section]\r\n画像の設定=1\r\n%sBGMﾘﾋﾟｰﾄ=7\r\n' "$folder_line" | iconv -f UTF-8 -t CP932 \
    >"$run/Plinvar.ini"
fi
x11_key='HKCU\Software\Wine\X11 Driver'
dialog_run=
finish() {
  # The dialog has ended: a run at another DPI has put the prefix's own back.
  [ -n "$dialog_run" ] && wait "$dialog_run" 2>/dev/null || true
  wine reg delete "$x11_key" /v Decorated /f >/dev/null 2>&1 || true
  wineserver -w 2>/dev/null || true
  rm -rf "$run" "$pictures"
  plinvar_stop_xvfb
}
trap finish EXIT
wine reg add "$x11_key" /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
fonts="$WINEPREFIX/drive_c/windows/Fonts"
[ -f "$fonts/marlett.ttf" ] || cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
wineserver -w

if [ -n "$dpi" ]; then
  tests/windows/at_dpi.sh "$dpi" sh -c 'cd "$1" && exec wine Plinvar.scr /c' sh "$run" &
else
  (cd "$run" && wine Plinvar.scr /c) &
fi
dialog_run=$!
for _ in $(seq 60); do
  sleep 0.5
  xdotool search --name "$caption" >/dev/null 2>&1 && break
done
sleep "${PLINVAR_SHOT_WAIT:-3}"
window=$(xdotool search --name "$caption" | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
if [ "$name" = dialog-pictures ]; then
  # The list's third row, the wide picture: the list lies at 212, 40 in the client area, which
  # starts below the caption bar Wine draws (a frame of 4 pixels, a caption of 19); a row is
  # 13 pixels high.
  xdotool mousemove $((X + 4 + 212 + 30)) $((Y + 23 + 40 + 8 + 2 * 13)) click 1
  sleep 2
fi
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
echo "dialog: $out (${WIDTH} x ${HEIGHT} at ${X}, ${Y})"
wineserver -k 2>/dev/null || true
