#!/bin/sh
# Makes the Windows-side tests' progressive photo: 16000 x 12000 in four coloured quarters
# (red, green / blue, yellow), progressive with every component at full resolution (4:4:4),
# from a picture written row by row into cjpeg's pipe, so that no picture of its size is ever
# held or stored whole. Usage: make_progressive_jpg.sh OUT.jpg
set -eu
out=$1
python3 -c '
import sys
w, h = 16000, 12000
out = sys.stdout.buffer
out.write(b"P6\n%d %d\n255\n" % (w, h))
top = b"\xff\x00\x00" * (w // 2) + b"\x00\xff\x00" * (w // 2)
bottom = b"\x00\x00\xff" * (w // 2) + b"\xff\xff\x00" * (w // 2)
for half in (top, bottom):
    for _ in range(h // 2 // 100):
        out.write(half * 100)
' | cjpeg -progressive -sample 1x1,1x1,1x1 -quality 90 >"$out.part"
mv "$out.part" "$out"
