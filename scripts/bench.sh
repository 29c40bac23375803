#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them.
#   scripts/bench.sh [FILTER]
# runs every bench_* executable, or only those whose name contains FILTER.
# The build goes to build-bench/ (or $QUARNEL_BENCH_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUARNEL_BENCH_BUILD_DIR:-$root/build-bench}"
filter="${1:-}"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUARNEL_BUILD_BENCH=ON -DQUARNEL_BUILD_GUI=ON -DQUARNEL_BUILD_TESTS=OFF
fi

targets=()
for source in "$root"/bench/bench_*.cpp; do
  [ -e "$source" ] || continue
  name="$(basename "$source" .cpp)"
  # The viewer benchmark needs a build with the desktop program.
  if [ "$name" = bench_art_viewer ] && ! grep -q '^QUARNEL_BUILD_GUI:BOOL=ON' "$build/CMakeCache.txt"; then
    continue
  fi
  if [ -z "$filter" ] || [[ "$name" == *"$filter"* ]]; then
    targets+=("$name")
  fi
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no benchmark matches '${filter}'" >&2
  exit 1
fi

cmake --build "$build" --target "${targets[@]}"
for name in "${targets[@]}"; do
  echo "== $name"
  "$build/bench/$name"
done
