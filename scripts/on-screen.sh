#!/usr/bin/env bash
# Runs a test program on a screen of its own: an X server at 1366x768 with a
# window manager, so that focus, activation, maximising and window stacking
# behave as on a user's desktop. Used by CTest for the tests marked
# "tarquel-test: on-screen".
set -u
# The server picks a free display number itself (-displayfd), so that test
# programs started at the same moment never share one and lose it when the
# other one ends.
dfile=$(mktemp)
# -noreset: the server would otherwise reset as the readiness probe disconnects,
# and the window manager connecting at that moment would find no display.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -noreset 3>"$dfile" >/dev/null 2>&1 &
xpid=$!
trap 'kill $wpid $xpid 2>/dev/null; wait 2>/dev/null; rm -f "$dfile" "$wmlog"' EXIT
wpid=
wmlog=
# On a busy machine the server and the window manager may take long to come up:
# each wait below ends as soon as they answer, and gives up after two minutes.
limit=$((SECONDS + 120))
while [ ! -s "$dfile" ] && [ $SECONDS -lt $limit ]; do
  kill -0 $xpid 2>/dev/null || { echo "the X server did not start" >&2; exit 1; }
  sleep 0.1
done
display=$(head -n 1 "$dfile")
: "${display:?the X server gave no display number}"
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
# A test started without them would fail on focus and sizes.
limit=$((SECONDS + 120))
until xdpyinfo >/dev/null 2>&1 || [ $SECONDS -ge $limit ]; do
  sleep 0.1
done
wmlog=$(mktemp)
openbox --sm-disable >"$wmlog" 2>&1 &
wpid=$!
wm=
limit=$((SECONDS + 120))
while [ $SECONDS -lt $limit ]; do
  # the window manager runs once the root names its window ("window id #")
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && { wm=1; break; }
  kill -0 $wpid 2>/dev/null || break
  sleep 0.1
done
[ -n "$wm" ] || { echo "the window manager did not start:" >&2; cat "$wmlog" >&2; exit 1; }
"$@"
