#!/bin/sh
# Draws Img_Prev.jpg, the picture the display settings show in their preview pane: a small
# desktop (icons, a window with a landscape, the taskbar) in the middle of a shimmer, every
# 8 x 8 block of it moved by up to three pixels its own way. Run from anywhere; writes beside
# this script. The JPEG is baseline, 199 x 155, three colour components.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

convert -size 199x155 gradient:'#2a7fc4-#0b3366' \
  -fill '#f4d35e' -draw 'rectangle 9,9 23,23' -fill '#ffffff' -draw 'rectangle 9,33 23,47' \
  -fill '#6fcf6a' -draw 'rectangle 9,57 23,71' -fill '#e86a5a' -draw 'rectangle 9,81 23,95' \
  -fill '#c0c0c0' -draw 'rectangle 0,141 198,154' \
  -fill '#3c9a4a' -draw 'rectangle 3,143 30,152' \
  -fill '#808080' -draw 'rectangle 53,23 180,120' \
  -fill '#c0c0c0' -draw 'rectangle 51,21 178,118' \
  -fill '#0a246a' -draw 'rectangle 53,23 176,32' \
  -fill '#ffffff' -draw 'rectangle 55,36 174,116' \
  -fill '#9fd8ff' -draw 'rectangle 57,38 172,86' \
  -fill '#ffb347' -draw 'circle 150,52 150,60' \
  -fill '#3f9f4f' -draw 'polygon 57,86 80,62 102,80 124,58 150,78 172,66 172,86' \
  -fill '#1f5fbf' -draw 'rectangle 57,87 172,114' \
  -fill '#ffffff' -draw 'rectangle 62,94 92,96' -draw 'rectangle 104,101 140,103' \
  -draw 'rectangle 70,107 120,109' \
  "$tmp/desk.png"
# Each destination block shows the desktop from a place moved by its block's own offset, drawn
# from a hash of the block's column and row: the same picture on every run.
convert "$tmp/desk.png" -virtual-pixel edge -fx \
  'bx=floor(i/8); by=floor(j/8);
   ux=sin(bx*12.9898+by*78.233)*43758.5453; ux=ux-floor(ux);
   uy=sin(bx*39.3467+by*11.135)*24634.6345; uy=uy-floor(uy);
   p{i-round(ux*6-3), j-round(uy*6-3)}' \
  "$tmp/shimmer.png"
convert "$tmp/shimmer.png" -strip -colorspace sRGB -type TrueColor -interlace none \
  -sampling-factor 2x2,1x1,1x1 -quality 90 "$here/Img_Prev.jpg"
