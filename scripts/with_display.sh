#!/usr/bin/env bash
# Runs a command on an X display.
#   with_display.sh COMMAND...        the current display, or a new virtual one when there is none
#   with_display.sh --new COMMAND...  always a new virtual display, with no window manager
#   with_display.sh --wm COMMAND...   a new virtual display with the openbox window manager on
#                                     it, as on a user's desktop
# A new display is a private Xvfb that picks its own free number, so any number of
# these can run side by side; it goes away with the command.
set -euo pipefail

mode=current
case "${1:-}" in
  --new) mode=new; shift ;;
  --wm) mode=wm; shift ;;
esac
if [ "$mode" = current ] && [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi

work=$(mktemp -d /tmp/kelvoran-display-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "with_display.sh: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
unset KELVORAN_DISPLAY_WM

# The server has named its display; wait until it answers a client too (on a loaded
# machine the first connection may come before it is ready for it).
for _ in $(seq 200); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.05
done

wm_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

if [ "$mode" = wm ]; then
  # Tests that need a window manager (maximizing, placing) read this.
  export KELVORAN_DISPLAY_WM=openbox
  # The window manager is there once it has claimed the root window; one that gave up
  # at its start is started again.
  for attempt in 1 2 3; do
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    pids+=("$wm_pid")
    for _ in $(seq 200); do
      wm_running && break
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.05
    done
    wm_running && break
    sleep 0.5
  done
  if ! wm_running; then
    echo "with_display.sh: openbox did not start" >&2
    cat "$work/openbox.log" >&2
    exit 1
  fi
fi

status=0
"$@" || status=$?
exit "$status"
