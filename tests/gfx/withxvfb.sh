#!/usr/bin/env bash
# Runs a command under a virtual X server of its own. Xvfb picks a free
# display itself (-displayfd) and reports it once it accepts connections,
# so runs started at the same moment never share or race for a display;
# -noreset keeps it from resetting whenever its last client leaves (SDL
# opens and closes a probe connection first, and a client arriving during
# the reset is turned away).
# Usage: withxvfb.sh COMMAND [ARGS...]
set -u
command -v Xvfb >/dev/null || { echo "withxvfb: no Xvfb" >&2; exit 1; }
numfile=$(mktemp) || exit 1
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$numfile" 2>/dev/null &
xpid=$!
trap 'kill $xpid 2>/dev/null; wait $xpid 2>/dev/null; rm -f "$numfile"' EXIT
n=""
for _ in $(seq 200); do
  n=$(tr -dc 0-9 <"$numfile")
  [ -n "$n" ] && break
  kill -0 $xpid 2>/dev/null || break
  sleep 0.05
done
[ -n "$n" ] || { echo "withxvfb: Xvfb did not start" >&2; exit 1; }
# Wait until a client gets through.
probe() {
  if command -v xdotool >/dev/null; then DISPLAY=:$n xdotool getdisplaygeometry >/dev/null 2>&1
  elif command -v xdpyinfo >/dev/null; then DISPLAY=:$n xdpyinfo >/dev/null 2>&1
  else sleep 0.5
  fi
}
for _ in $(seq 100); do probe && break; sleep 0.05; done
DISPLAY=:$n "$@"
