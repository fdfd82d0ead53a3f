# Sourced by the other scripts: a private Xvfb screen (PLINVAR_SCREEN, 1024 x 768 by default;
# PLINVAR_XVFB_ARGS more arguments), exported as DISPLAY. It never resets: a test that closes its last connection must find the
# server up at its next one.
# shellcheck shell=bash

# Xvfb picks the display itself and names it once it listens: it takes the display's lock file
# atomically, so scripts started at the same moment each get a display of their own (looking
# for a free lock file first would let two of them pick the same number).
plinvar_start_xvfb() {
  local named n i
  named=$(mktemp "${TMPDIR:-/tmp}/plinvar-display.XXXXXX")
  # shellcheck disable=SC2086  # the extra arguments are words of their own
  Xvfb -displayfd 3 -screen 0 "${PLINVAR_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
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
    echo "xvfb: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$n"
}

plinvar_kill_xvfb() {
  [ -n "${PLINVAR_XVFB_PID:-}" ] && kill "$PLINVAR_XVFB_PID" 2>/dev/null || true
}
