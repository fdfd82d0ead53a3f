#!/usr/bin/env bash
# Runs a command under Wine on a private Xvfb screen split into two monitors: a 1024 x 768
# primary and an 800 x 600 one, right of it (layout "side") or left of it ("right": the primary
# is the right one, so the other lies at negative x). It has a Wine prefix of its own
# (build/wineprefix-monitors), where Wine reads the monitors through Xinerama, so the other
# Windows-side runs never see the setting. The screen's work area leaves out a strip at the top
# and the bottom. PLINVAR_LAYOUT is left exported for the command.
# Usage: scripts/wine-monitors.sh side|right command [arguments]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
layout=$1
shift
# Where each monitor lies on the X screen; the * marks the primary.
case "$layout" in
  side) primary=+0+0 other=+1024+0 ;;
  right) primary=+800+0 other=+0+0 ;;
  *) echo "wine-monitors: no layout $layout" >&2; exit 2 ;;
esac

# Without -noreset Xvfb resets when its last client leaves, and the monitors go with it.
export PLINVAR_SCREEN=1824x768x24 PLINVAR_XVFB_ARGS=-noreset PLINVAR_XVFB=1
export WINEPREFIX=$top/build/wineprefix-monitors
# shellcheck source=scripts/wine-env.sh
source "$top/scripts/wine-env.sh"
xrandr --setmonitor '*MONA' "1024/271x768/203$primary" screen >/dev/null
xrandr --setmonitor MONB "800/211x600/158$other" none >/dev/null
# A work area smaller than the monitors, as a desktop's panels leave it (30 pixels at the top,
# 30 at the bottom of the primary): a saver window takes a monitor's whole rectangle, never that.
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA 0,30,1824,708
wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1
# Wine reads the monitors when its server starts.
wineserver -w
wineserver -k 2>/dev/null || true
export PLINVAR_LAYOUT=$layout
"$@"
