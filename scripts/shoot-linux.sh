#!/usr/bin/env bash
# Builds the Linux hack and photographs it under the real XScreenSaver daemon on a private
# 1024 x 768 Xvfb screen: a generated desktop on the root window, the daemon configured with
# plinvar alone (run as the user plinvar-test when this runs as root: the daemon starts no hacks
# as root), activated, the capture furthest from the still desktop kept. Writes
# build/screenshot-linux.png (--docs: docs/screenshot-linux.png).
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/screenshot-linux.png
[ "${1:-}" = --docs ] && out=docs/screenshot-linux.png

scripts/setup.sh >/dev/null
cmake --preset linux >/dev/null
cmake --build --preset linux --target plinvar

# shellcheck source=scripts/xvfb.sh
source scripts/xvfb.sh
PLINVAR_SCREEN=1024x768x24
plinvar_start_xvfb
work=$(mktemp -d /tmp/plinvar-shoot-XXXXXX)
daemon=
finish() {
  [ -n "$daemon" ] && { xscreensaver-command -exit >/dev/null 2>&1 || true; wait "$daemon" 2>/dev/null || true; }
  plinvar_kill_xvfb
  rm -rf "$work"
}
trap finish EXIT

font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
convert -size 1024x768 gradient:'#203a5c-#6fa8c8' -font "$font" \
  -fill '#f4f4f4' -stroke '#404040' -draw 'rectangle 90,80 600,420' \
  -fill '#3a3a3a' -stroke none -draw 'rectangle 90,80 600,108' \
  -fill white -pointsize 18 -annotate +100+101 'Terminal' \
  -fill '#202020' -pointsize 20 -annotate +110+150 '$ xscreensaver-command -activate' \
  -annotate +110+185 'plinvar: the desktop shimmers like water' -annotate +110+220 '0123456789 ABCDEFG' \
  -fill '#ffd24a' -stroke '#805000' -draw 'circle 800,560 800,470' \
  -fill '#2b2b2b' -stroke none -draw 'rectangle 0,0 1024,28' \
  -fill '#e0e0e0' -pointsize 16 -annotate +12+20 'Activities' "$work/desktop.png"
# The picture becomes the root window's background (display exits non-zero without a window
# manager to talk to, having set it).
display -window root "$work/desktop.png" 2>/dev/null || true

chmod 755 "$work"
cp build/linux/plinvar "$work/plinvar"
home=$work
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  home=$(getent passwd plinvar-test | cut -d: -f6)
  run_as=(runuser -u plinvar-test --)
  chown plinvar-test "$work"
fi
# The desktop is shown only where the user allows it ("Grab desktop images" on).
printf 'mode: one\nselected: 0\ntimeout: 0:30:00\nlock: False\nfade: False\nunfade: False\nsplash: False\ngrabDesktopImages: True\nnice: 0\nprograms: %s -root \\n\n' \
  "$work/plinvar" > "$home/.xscreensaver"
[ "$(id -u)" -eq 0 ] && chown plinvar-test "$home/.xscreensaver"
"${run_as[@]}" env DISPLAY="$DISPLAY" HOME="$home" xscreensaver --no-splash >/dev/null 2>&1 &
daemon=$!
for _ in $(seq 100); do xscreensaver-command -time >/dev/null 2>&1 && break; sleep 0.2; done
xscreensaver-command -activate >/dev/null
# The swell tops after 700 frames, 14 s at the default pace: keep the capture furthest from the
# still desktop.
best=0
end=$((SECONDS + ${PLINVAR_RUN_SECONDS:-16}))
while [ "$SECONDS" -lt "$end" ]; do
  sleep 0.3
  import -window root "$work/capture.png"
  score=$(compare -metric AE -fuzz 8% "$work/desktop.png" "$work/capture.png" null: 2>&1 | cut -d' ' -f1 || true)
  score=${score%%.*}
  if [[ "$score" =~ ^[0-9]+$ ]] && [ "$score" -gt "$best" ]; then
    best=$score
    cp "$work/capture.png" "$out"
  fi
done
xscreensaver-command -deactivate >/dev/null || true
echo "screenshot: $out ($best pixels differ from the still desktop)"
