#!/usr/bin/env bash
# Builds one libFuzzer target with clang and the sanitizers and runs it.
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# The build goes to build-fuzz/ (or $QUARNEL_FUZZ_BUILD_DIR); the corpus grows
# in fuzz-corpus/TARGET, seeded from fuzz/seeds/TARGET; crashing inputs are
# written to fuzz-corpus/TARGET-crashes/. $QUARNEL_FUZZ_MAX_LEN caps the input
# size (16384 bytes by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
build="${QUARNEL_FUZZ_BUILD_DIR:-$root/build-fuzz}"

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUARNEL_BUILD_FUZZ=ON -DQUARNEL_BUILD_GUI=OFF -DQUARNEL_BUILD_TESTS=OFF
fi
cmake --build "$build" --target "$target"

corpus="$root/fuzz-corpus/$target"
crashes="$root/fuzz-corpus/$target-crashes"
mkdir -p "$corpus" "$crashes"
if [ -d "$root/fuzz/seeds/$target" ]; then
  cp -n "$root/fuzz/seeds/$target"/* "$corpus"/ 2>/dev/null || true
fi

log="$build/$target.log"
status=0
"$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -max_len="${QUARNEL_FUZZ_MAX_LEN:-16384}" \
  -timeout=30 -rss_limit_mb=3072 -print_final_stats=1 -artifact_prefix="$crashes/" "$@" >"$log" 2>&1 || status=$?

# The last progress line, libFuzzer's final statistics, and any finding.
grep -E '^#[0-9]+' "$log" | tail -n 1 || true
grep -E '^stat::|^Done [0-9]+ runs' "$log" || true
if [ "$status" -ne 0 ]; then
  grep -E 'ERROR|SUMMARY|Test unit written|^artifact_prefix' "$log" >&2 || true
  echo "$target failed (exit $status); full log: $log" >&2
fi
exit "$status"
