#!/usr/bin/env bash
# Whole quarnel-cli commands against a reference measured in the same run, as
# a user runs them (Release build in build-rel/). Not part of CI.
#   scripts/bench-cli.sh [RUNS] [SCALES]
# RUNS (default 5) pairs per command, A (the command) and B (its reference)
# alternating, so that a busy machine slows both; SCALES (default "1 4") are
# the input sizes. Prints, per command and size, the ratio A/B of each pair as
# min/median/max and the command's peak memory (/usr/bin/time), also over the
# input file (at scale 1 also compile --client-files into 100 and 300 MB
# containers against cp + sync of its outputs, and ls/extract of 60,000
# pictures from a container against the same from a pair). With QUARNEL_CLI_BEFORE set to another quarnel-cli, extraction
# is paired against that one instead (wall time and output size).
# Inputs go under a temporary folder ($TMPDIR, default /tmp), removed at exit.
# QUARNEL_BENCH_SKIP_BUILD=1 uses build-rel/ as it stands.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
scales="${2:-1 4}"
build="${QUARNEL_REL_BUILD_DIR:-$root/build-rel}"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARNEL_BUILD_BENCH=ON \
    -DQUARNEL_BUILD_GUI=OFF -DQUARNEL_BUILD_TESTS=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache > /dev/null
fi
if [ "${QUARNEL_BENCH_SKIP_BUILD:-0}" != 1 ]; then
  cmake --build "$build" --target quarnel-cli make_bench_inputs > /dev/null
fi
cli="$build/src/quarnel-cli"
make_inputs="$build/bench/make_bench_inputs"

work="$(mktemp -d "${TMPDIR:-/tmp}/qn-bench-cli.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Runs a command; appends its wall seconds to $work/seconds and its peak
# memory in KiB to $work/peak.
timed() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f %M -o "$work/peak.one" "$@" > /dev/null 2> "$work/stderr" || {
    cat "$work/stderr" >&2
    exit 1
  }
  end=$(date +%s%N)
  echo $(((end - start) / 1000)) >> "$work/seconds"
  cat "$work/peak.one" >> "$work/peak"
}

# pair NAME INPUT_BYTES -- A... -- B...: RUNS alternating pairs, then a line
# of figures.
pair() {
  local name="$1" bytes="$2"
  shift 2
  [ "$1" = "--" ] && shift
  local a=() b=()
  while [ "$1" != "--" ]; do a+=("$1"); shift; done
  shift
  b=("$@")
  rm -f "$work/ratios" "$work/a.peak" "$work/a.times" "$work/b.times"
  # One untimed run of each warms the page cache.
  "${a[@]}" > /dev/null 2>&1 || true
  "${b[@]}" > /dev/null 2>&1 || true
  for ((i = 0; i < runs; i++)); do
    rm -f "$work/seconds" "$work/peak"
    timed "${a[@]}"
    timed "${b[@]}"
    local ta tb
    ta=$(sed -n 1p "$work/seconds")
    tb=$(sed -n 2p "$work/seconds")
    sed -n 1p "$work/peak" >> "$work/a.peak"
    echo "$ta" >> "$work/a.times"
    echo "$tb" >> "$work/b.times"
    awk -v a="$ta" -v b="$tb" 'BEGIN { printf "%.4f\n", a / b }' >> "$work/ratios"
  done
  local stats peak median_a median_b
  stats=$(sort -g "$work/ratios" | awk '{ v[NR] = $1 } END { printf "%.2f / %.2f / %.2f", v[1], v[int((NR + 1) / 2)], v[NR] }')
  median_a=$(sort -g "$work/a.times" | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] / 1e6 }')
  median_b=$(sort -g "$work/b.times" | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] / 1e6 }')
  peak=$(sort -g "$work/a.peak" | tail -n 1)
  printf '%-28s %9.1f MB  A %7ss  B %7ss  ratio %-20s  peak %7.1f MB (%.2fx input)\n' "$name" \
    "$(awk -v n="$bytes" 'BEGIN { print n / 1e6 }')" "$median_a" "$median_b" "$stats" \
    "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" "$(awk -v k="$peak" -v n="$bytes" 'BEGIN { print k * 1024 / n }')"
}

size_of() { stat -c %s "$1"; }
dir_size() { du -sb "$1" | cut -f1; }

copy_sync() {
  rm -rf "$2"
  mkdir -p "$2"
  cp -r "$1"/. "$2"/
  sync
}
export -f copy_sync

printf '%-28s %12s  %-9s  %-9s  %-26s  %s\n' "command (scale)" "input" "A median" "B median" "A/B min/median/max" "A peak"
for scale in $scales; do
  in="$work/in-$scale"
  "$make_inputs" "$in" "$scale"
  out="$work/out-$scale"
  copy="$work/copy-$scale"
  mkdir -p "$out"
  "$cli" compile "$in/compile.qnl" --originals "$in/client" --out "$out" > /dev/null 2>&1

  pair "compile ($scale)" "$(size_of "$in/compile.qnl")" -- \
    "$cli" compile "$in/compile.qnl" --originals "$in/client" --out "$out" -- \
    bash -c "copy_sync '$out' '$copy'"
  pair "save ($scale)" "$(size_of "$in/objects.qnl")" -- \
    "$cli" save "$in/objects.qnl" "$work/saved.qnl" --force -- \
    bash -c "cp '$in/objects.qnl' '$work/copied.qnl' && sync"
  pair "tree ($scale)" "$(size_of "$in/objects.qnl")" -- \
    "$cli" tree "$in/objects.qnl" -- \
    dd if="$in/objects.qnl" of=/dev/null bs=1M status=none
  entries=$((34850 * scale))
  pair "ls verdata ($scale)" "$(size_of "$in/verdata/Verdata.mul")" -- \
    "$cli" ls verdata --originals "$in/verdata" -- \
    dd if="$in/verdata/Verdata.mul" of=/dev/null bs=1M iflag=count_bytes count=$((4 + 20 * entries)) status=none

  if [ "$scale" = 1 ]; then
    before="${QUARNEL_CLI_BEFORE:-}"
    if [ -n "$before" ]; then
      pair "extract art (before)" "$(dir_size "$in/art")" -- \
        bash -c "rm -rf '$work/png' && '$cli' extract art --originals '$in/art' --out '$work/png'" -- \
        bash -c "rm -rf '$work/png-before' && '$before' extract art --originals '$in/art' --out '$work/png-before'"
      echo "  output: $(dir_size "$work/png") bytes now, $(dir_size "$work/png-before") bytes before"
    else
      pair "extract art (vs cp -r)" "$(dir_size "$in/art")" -- \
        bash -c "rm -rf '$work/png' && '$cli' extract art --originals '$in/art' --out '$work/png'" -- \
        bash -c "copy_sync '$work/png' '$work/png-copy'"
      echo "  output: $(dir_size "$work/png") bytes in $(find "$work/png" -type f | wc -l) files"
    fi

    # Patched copies of a newer client's container against copying what the
    # compile writes; the peaks of the two sizes show whether memory follows
    # the container's.
    for mb in 100 300; do
      pair "client-files uop ($mb MB)" "$(size_of "$in/uop-$mb/artLegacyMUL.uop")" -- \
        "$cli" compile "$in/client-files.qnl" --originals "$in/uop-$mb" --out "$work/cf-$mb" --client-files -- \
        bash -c "copy_sync '$work/cf-$mb' '$work/cf-copy'"
      rm -rf "$work/cf-$mb" "$work/cf-copy"
    done

    # The same 60,000 pictures from a container and from a pair.
    if "$cli" ls art --originals "$in/art60k-uop" > /dev/null 2>&1; then
      pair "ls art 60k (uop vs pair)" "$(size_of "$in/art60k-uop/artLegacyMUL.uop")" -- \
        "$cli" ls art --originals "$in/art60k-uop" -- \
        "$cli" ls art --originals "$in/art60k"
      pair "extract art 60k (uop vs pair)" "$(size_of "$in/art60k-uop/artLegacyMUL.uop")" -- \
        bash -c "rm -rf '$work/png' && '$cli' extract art --originals '$in/art60k-uop' --out '$work/png'" -- \
        bash -c "rm -rf '$work/png' && '$cli' extract art --originals '$in/art60k' --out '$work/png'"
    else
      echo "ls art 60k (uop vs pair): skipped, this quarnel-cli does not read art from a container"
    fi
  fi
  rm -rf "$in" "$out" "$copy" "$work"/png* "$work/saved.qnl" "$work/copied.qnl"
done
