#!/usr/bin/env bash
# Runs the desktop program on Xvfb with the accessibility bus (AT-SPI) and
# walks the accessible tree of the main window, a project window, a list
# window, the item editors and the art viewer (scripts/accessibility_walk.py):
# every control a user needs must have an accessible name. Needs the demo
# data (scripts/demo.sh), at-spi2-core, python3-gi and gir1.2-atspi-2.0.
# Not part of CI.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUARNEL_BUILD_DIR:-$root/build}"
demo="${QUARNEL_DEMO_DIR:-$build/demo}"
display="${QUARNEL_DISPLAY:-:98}"

if [ ! -f "$demo/demo.qnl" ]; then
  "$root/scripts/demo.sh" > /dev/null
fi
cmake --build "$build" --target quarnel-a11y-host

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1

# One session bus for the program, the accessibility bus and the walk.
DISPLAY="$display" dbus-run-session -- bash -c '
  set -euo pipefail
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  sleep 1
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb \
    "$1/tests/quarnel-a11y-host" "$2/demo.qnl" "$2/client" > "$3" 2>&1 &
  host=$!
  for _ in $(seq 100); do grep -q ready "$3" && break; sleep 0.2; done
  status=0
  /usr/bin/python3 "$4/scripts/accessibility_walk.py" quarnel-a11y-host ${QUARNEL_A11Y_VERBOSE:+--verbose} || status=$?
  kill "$host" "$launcher" 2>/dev/null || true
  grep -v "^ready$" "$3" >&2 || true
  exit $status
' _ "$build" "$demo" "$(mktemp)" "$root"
