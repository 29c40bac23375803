#!/usr/bin/env bash
# Runs the desktop program on a real X server (Xvfb) on the demo project and
# client, and saves screenshots in docs/screenshots/: the main window with a
# project and the loaded originals, a menu, the configuration dialog, the hue
# generator, the animation importer, and the compile; then a client folder of
# package containers only (the originals tree and the art viewer over it).
# Run scripts/demo.sh first, or let this script run it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUARNEL_BUILD_DIR:-$root/build}"
demo="${QUARNEL_DEMO_DIR:-$build/demo}"
out="${1:-$root/docs/screenshots}"
display="${QUARNEL_DISPLAY:-:99}"

if [ ! -f "$demo/demo.qnl" ]; then
  "$root/scripts/demo.sh" > /dev/null
fi
cmake --build "$build" --target quarnel quarnel-screenshots

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  xdpyinfo -display "$display" > /dev/null 2>&1 && break
  sleep 0.1
done

mkdir -p "$out"
DISPLAY="$display" QT_QPA_PLATFORM=xcb "$build/tests/quarnel-screenshots" "$demo/demo.qnl" "$demo/client" "$out"
DISPLAY="$display" QT_QPA_PLATFORM=xcb "$build/tests/quarnel-screenshots" --containers "$out"
