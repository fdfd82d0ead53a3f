#!/usr/bin/env bash
# Builds Plinvar.scr, opens its settings dialog (/c) under Wine on a private 1024 x 768 Xvfb
# screen with the images switched on (so that every control is enabled) and track 7 to repeat,
# and writes a picture of the dialog to build/dialog.png (docs/dialog.png with --docs).
# There is no window manager on that screen, so Wine is asked to draw the caption bar itself for
# the length of the run, with the glyph font of its caption buttons (from fonts-wine) in the
# prefix's font folder, where this Wine looks for it.
# Usage: scripts/shoot-dialog.sh [--docs]
set -euo pipefail
cd "$(dirname "$0")/.."

out=build/dialog.png
[ "${1:-}" = --docs ] && out=docs/dialog.png

scripts/setup.sh >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows --target Plinvar

PLINVAR_XVFB=1
# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh

# A folder of its own with its own settings file, in code page 932:
# 画像の設定 (images) = 1, BGMﾘﾋﾟｰﾄ (repeat) = 7.
run=$(mktemp -d)
cp build/windows/Plinvar.scr "$run/"
printf '[Section]\r\n\x89\xe6\x91\x9c\x82\xcc\x90\xdd\x92\xe8=1\r\nBGM\xd8\xcb\xdf\xb0\xc4=7\r\n' \
  >"$run/Plinvar.ini"
x11_key='HKCU\Software\Wine\X11 Driver'
finish() {
  wine reg delete "$x11_key" /v Decorated /f >/dev/null 2>&1 || true
  wineserver -w 2>/dev/null || true
  rm -rf "$run"
  plinvar_stop_xvfb
}
trap finish EXIT
wine reg add "$x11_key" /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
fonts="$WINEPREFIX/drive_c/windows/Fonts"
[ -f "$fonts/marlett.ttf" ] || cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
wineserver -w

(cd "$run" && wine Plinvar.scr /c) &
for _ in $(seq 60); do
  sleep 0.5
  xdotool search --name 'Plinvarの設定' >/dev/null 2>&1 && break
done
sleep "${PLINVAR_SHOT_WAIT:-3}"
window=$(xdotool search --name 'Plinvarの設定' | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
echo "dialog: $out (${WIDTH} x ${HEIGHT} at ${X}, ${Y})"
wineserver -k 2>/dev/null || true
