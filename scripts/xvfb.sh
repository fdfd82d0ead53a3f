# Sourced by the other scripts: a private Xvfb screen (PLINVAR_SCREEN, 1024 x 768 by default) on
# the first free display number, exported as DISPLAY. It never resets: a test that closes its
# last connection must find the server up at its next one. Another run may take the same
# number at the same moment: a server that does not come up is given up and the next tried.
# shellcheck shell=bash

plinvar_start_xvfb() {
  local n i
  for n in $(seq 90 160); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${PLINVAR_SCREEN:-1024x768x24}" -nolisten tcp -noreset >/dev/null 2>&1 &
    PLINVAR_XVFB_PID=$!
    for i in $(seq 100); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$PLINVAR_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$PLINVAR_XVFB_PID" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
      export DISPLAY=":$n"
      return 0
    fi
  done
  echo "xvfb: no free display number" >&2
  return 1
}

plinvar_kill_xvfb() {
  [ -n "${PLINVAR_XVFB_PID:-}" ] && kill "$PLINVAR_XVFB_PID" 2>/dev/null || true
}
