#!/bin/sh
# Runs a Windows-side test program on a screen of another DPI: the user's LogPixels in the Wine
# prefix is set for the one run and put back after. Wine reads it when its server starts, so the
# server is restarted on both sides of the run, and no other test ever sees that DPI.
# Usage: tests/windows/at_dpi.sh DPI PROGRAM [ARGUMENTS...]
set -eu
dpi=$1
shift
key='HKCU\Control Panel\Desktop'
before=$(wine reg query "$key" /v LogPixels 2>/dev/null | tr -d '\r' |
  awk '$1 == "LogPixels" { print $3 }')
restore() {
  if [ -n "$before" ]; then
    wine reg add "$key" /v LogPixels /t REG_DWORD /d "$(printf '%d' "$before")" /f >/dev/null
  else
    wine reg delete "$key" /v LogPixels /f >/dev/null 2>&1 || true
  fi
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
trap restore EXIT
wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
"$@"
