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
# The Japanese ANSI code page (932) for every Windows-side run: the program's texts and its
# ini file are Shift_JIS on the systems it is made for.
export LC_ALL=ja_JP.UTF-8

# Xvfb picks the display itself and names it once it listens: it takes the display's lock file
# atomically, so scripts started at the same moment each get a display of their own (looking
# for a free lock file first would let two of them pick the same number).
plinvar_start_xvfb() {
  local named n i
  named=$(mktemp "${TMPDIR:-/tmp}/plinvar-display.XXXXXX")
  # shellcheck disable=SC2086  # the extra arguments are words of their own
  Xvfb -displayfd 3 -screen 0 "${PLINVAR_SCREEN:-1024x768x24}" -nolisten tcp \
    ${PLINVAR_XVFB_ARGS:-} 3>"$named" >/dev/null 2>&1 &
  PLINVAR_XVFB_PID=$!
  for i in $(seq 300); do
    n=$(head -n 1 "$named")
    [ -n "$n" ] && break
    kill -0 "$PLINVAR_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$named"
  if [ -z "$n" ]; then
    echo "wine-env: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$n"
}

plinvar_stop_xvfb() {
  wineserver -k 2>/dev/null || true
  [ -n "${PLINVAR_XVFB_PID:-}" ] && kill "$PLINVAR_XVFB_PID" 2>/dev/null || true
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
