#!/usr/bin/env bash
# Runs a command under Wine with another ANSI code page and UI language: 1252 (English, as on
# most European and American systems) or 932 (Japanese), each in a Wine prefix of its own
# (build/wineprefix-CODEPAGE) on a private Xvfb screen, since Wine takes the locale when its
# server starts. PLINVAR_CODE_PAGE is left exported for the command.
# Usage: scripts/wine-code-page.sh 1252|932 command [arguments]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
code_page=$1
shift
case "$code_page" in
  1252) export PLINVAR_LOCALE=en_US.UTF-8 ;;
  932) export PLINVAR_LOCALE=ja_JP.UTF-8 ;;
  *) echo "wine-code-page: no code page $code_page" >&2; exit 2 ;;
esac
export PLINVAR_XVFB=1
export WINEPREFIX=$top/build/wineprefix-$code_page
# shellcheck source=scripts/wine-env.sh
source "$top/scripts/wine-env.sh"
export PLINVAR_CODE_PAGE=$code_page
"$@"
