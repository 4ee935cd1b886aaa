#!/usr/bin/env bash
# Runs a command on a virtual X display of its own: Xvfb picks a free display number itself
# (-displayfd), so runs in parallel never meet.
#   ZOLVANE_XVFB_SCREEN  the screen, WxHxDepth (1920x1200x24 when unset)
#   ZOLVANE_XVFB_WM      a window manager (openbox) to run on the display before the command
set -uo pipefail

work=$(mktemp -d)
wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 "${ZOLVANE_XVFB_SCREEN:-1920x1200x24}" -nolisten tcp \
  3>"$work/display" 2>"$work/log" &
server=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$work/log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb gave no display within 10 s" >&2
  kill "$server"
  exit 1
fi
display=":$(head -n1 "$work/display")"

if [ -n "${ZOLVANE_XVFB_WM:-}" ]; then
  # The window manager runs the start-up command once it manages the screen.
  DISPLAY="$display" HOME="$work" "$ZOLVANE_XVFB_WM" --sm-disable \
    --startup "touch $work/wm-ready" >"$work/wm-log" 2>&1 &
  wm=$!
  for _ in $(seq 200); do
    [ -e "$work/wm-ready" ] && break
    sleep 0.05
  done
  if [ ! -e "$work/wm-ready" ]; then
    echo "The window manager did not start within 10 s:" >&2
    cat "$work/wm-log" >&2
    kill "$server"
    exit 1
  fi
fi

DISPLAY="$display" QT_QPA_PLATFORM=xcb "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
