# Sourced by the other scripts: a private Wine prefix and an Xvfb screen of 1024 x 768 for the
# Windows-side runs. Starts Xvfb when no display is given (or PLINVAR_XVFB=1) and boots the
# prefix once. Leaves DISPLAY, WINEPREFIX and the Wine settings exported. PLINVAR_SCREEN gives
# another screen size, PLINVAR_XVFB_ARGS more arguments for Xvfb.
# shellcheck shell=bash

plinvar_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$plinvar_top/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
# The Japanese ANSI code page (932) for the Windows-side runs unless PLINVAR_LOCALE names
# another (scripts/wine-code-page.sh): the program's texts and its ini file are Shift_JIS on the
# systems it is made for.
export LC_ALL=${PLINVAR_LOCALE:-ja_JP.UTF-8}

# shellcheck source=scripts/xvfb.sh
source "$plinvar_top/scripts/xvfb.sh"

plinvar_stop_xvfb() {
  wineserver -k 2>/dev/null || true
  plinvar_kill_xvfb
}

if [ -z "${DISPLAY:-}" ] || [ "${PLINVAR_XVFB:-0}" = 1 ]; then
  plinvar_start_xvfb
  trap plinvar_stop_xvfb EXIT
fi

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  # No crash dialog: a failing test must fail, not wait for a click.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
  wineserver -w
fi
# A fresh wineserver takes the locale above.
wineserver -k 2>/dev/null || true
