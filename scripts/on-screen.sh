#!/usr/bin/env bash
# Runs a test program on a screen of its own: an X server at 1366x768 with a
# window manager, so that focus, activation, maximising and window stacking
# behave as on a user's desktop. Used by CTest for the tests marked
# "tarquel-test: on-screen".
set -u
for d in $(seq 90 250); do
  [ -e "/tmp/.X$d-lock" ] || [ -e "/tmp/.X11-unix/X$d" ] || { display=$d; break; }
done
: "${display:?no free X display number}"
Xvfb ":$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
trap 'kill $wpid $xpid 2>/dev/null; wait 2>/dev/null' EXIT
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do
  xdpyinfo >/dev/null 2>&1 && break
  # a display taken between the check and the start: try the next one
  kill -0 $xpid 2>/dev/null || exec "$0" "$@"
  sleep 0.1
done
openbox --sm-disable >/dev/null 2>&1 &
wpid=$!
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
  sleep 0.1
done
"$@"
