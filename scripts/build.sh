#!/usr/bin/env bash
# Configures and builds into build/ (or $QUARNEL_BUILD_DIR).
#   scripts/build.sh [CMAKE OPTIONS]
# The options are applied to an existing build folder too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUARNEL_BUILD_DIR:-$root/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
elif [ $# -gt 0 ]; then
  cmake -S "$root" -B "$build" "$@" >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"
