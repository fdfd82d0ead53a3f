#!/bin/sh
# Draws Plinvar.ico: a pool of blue water whose rings ripple out from off-centre, broken into
# small blocks as the shimmer breaks the screen. Run from anywhere; writes beside this script.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Ripple rings, darker with depth towards the bottom.
convert -size 64x64 xc:black -fx \
  '(0.5+0.5*sin(hypot(i-w*0.4,j-h*0.35)/2.6))*(0.45+0.55*(1-j/h))' \
  -colorspace Gray "$tmp/ripple.png"
# Water colours: deep blue in the troughs, pale cyan on the crests.
convert "$tmp/ripple.png" \( -size 1x256 gradient:'#062a66-#9fe8ff' \) -clut "$tmp/water.png"
# Break it into 8 x 8 blocks nudged by a pixel or two, as a frame of the shimmer looks.
convert "$tmp/water.png" -crop 8x8 +repage "$tmp/block_%02d.png"
n=0
args=""
for block in "$tmp"/block_*.png; do
  dx=$(( (n * 7 + n / 8 * 3) % 3 - 1 ))
  dy=$(( (n * 5 + n / 8) % 3 - 1 ))
  x=$(( (n % 8) * 8 + dx ))
  y=$(( (n / 8) * 8 + dy ))
  args="$args $block -geometry +$x+$y -composite"
  n=$((n + 1))
done
# shellcheck disable=SC2086
convert "$tmp/water.png" $args "$tmp/shimmer.png"
convert "$tmp/shimmer.png" -define icon:auto-resize=48,32,16 "$here/Plinvar.ico"
