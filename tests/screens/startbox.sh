#!/bin/bash
# The program in a window: with a configuration that holds a detail level it
# loads its graphics, stops on the start-up path's fatal box, and quits with
# exit 0 on Ctrl+Shift+F12 pressed into its window; no warning in log.txt.
# Usage: startbox.sh VYR2 SCRATCHDIR (under a virtual X server).
set -u
prog=$1 dir=$2
rm -rf "$dir" && mkdir -p "$dir/save" && cd "$dir" || exit 2
int() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
# version, fade, sound, animated backgrounds, filtering, full screen, size,
# music, spare, opacity, detail level, no mods
for v in 207 1 0 1 1 0 800 600 0 0 0 -1 10 0; do int "$v"; done > save/vyr2config
# The virtual X server may still be coming up.
for _ in $(seq 1 50); do xdotool getdisplaygeometry > /dev/null 2>&1 && break; sleep 0.1; done
export VYR2_SAVE="$dir/save" VYR2_TEMP="$dir/tmp"
"$prog" -d -w > out.txt 2>&1 &
pid=$!
win=
for _ in $(seq 1 200); do
  win=$(xdotool search --name "Zazeroved UZ" 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no window"; kill $pid; exit 1; }
for _ in $(seq 1 100); do
  grep -q "main menu is not built yet" log.txt 2>/dev/null && break
  sleep 0.1
done
sleep 0.5
xdotool key --window "$win" ctrl+shift+F12 || xdotool key ctrl+shift+F12
wait $pid
rc=$?
cat out.txt
[ $rc -eq 0 ] || { echo "exit status $rc"; exit 1; }
grep -q -- "-- InitGLStuff --" log.txt || { echo "no InitGLStuff in log.txt"; exit 1; }
if grep -q "\*\*\* Warning" log.txt; then grep "\*\*\* Warning" log.txt; exit 1; fi
echo "startbox: ok"
