#!/usr/bin/env bash
# Whole quarnel-cli commands against a reference measured in the same run, as
# a user runs them (Release build in build-rel/). Not part of CI.
#   scripts/bench-cli.sh [RUNS] [SCALES]
# RUNS (default 5) pairs per command, A (the command) and B (its reference)
# alternating, so that a busy machine slows both; SCALES (default "1 4") are
# the input sizes. Prints, per command and size, the ratio A/B of each pair as
# min/median/max, the median ratio of their processor times (user and system,
# which other work on a shared machine disturbs less than wall time, for the
# commands that run on many threads), and the command's peak memory
# (/usr/bin/time), also over the input file, and the target where there is one. What a command needs before
# it runs (removing the output of the run before, which after a sync costs
# more than the extraction itself) is done outside the timed part.
# With QUARNEL_CLI_BEFORE set to another quarnel-cli, extraction is paired
# against that one instead (wall time and output size).
# A patch file's positions are 32-bit, so it holds at most 2 GiB: from scale
# 13 on the compile's project stays at scale 12 (its patch file is about as
# large as the project), and the patch file of "ls verdata" holds at most
# 280,716 entries (about 2 GiB, reached at scale 9); the lines name the sizes
# measured. At scale 1 also compile --client-files into 100 and 300 MB
# containers against cp + sync of its outputs, and ls/extract of 60,000
# pictures from a container against the same from a pair, and anim-import of
# an action's 25 frames (120 x 120) and of a whole body (35 actions x 5
# directions x 10 frames) from its sprite sheet and from a folder, against
# decoding and encoding again the same PNG frames (bench/png_roundtrip).
# Inputs go under a temporary folder ($TMPDIR, default /tmp), removed at exit.
# QUARNEL_BENCH_SKIP_BUILD=1 uses build-rel/ as it stands; QUARNEL_BENCH_ONLY
# (some of "compile save tree ls extract anim") measures only those commands.
# Targets: the compile at most 1.10x cp + sync of its outputs, and its peak
# memory at most 1.30x from 25,000 to 100,000 items; tree at most 1.50x dd of
# the project at every scale, under 40 MB; a whole body's import from its
# sheet under 2x decoding and encoding its frames.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
scales="${2:-1 4}"
build="${QUARNEL_REL_BUILD_DIR:-$root/build-rel}"

if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  if command -v ccache > /dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARNEL_BUILD_BENCH=ON \
    -DQUARNEL_BUILD_GUI=OFF -DQUARNEL_BUILD_TESTS=OFF "${launcher[@]}" > /dev/null
fi
if [ "${QUARNEL_BENCH_SKIP_BUILD:-0}" != 1 ]; then
  cmake --build "$build" --target quarnel-cli make_bench_inputs png_roundtrip > /dev/null
fi
cli="$build/src/quarnel-cli"
make_inputs="$build/bench/make_bench_inputs"
png_roundtrip="$build/bench/png_roundtrip"

work="$(mktemp -d "${TMPDIR:-/tmp}/qn-bench-cli.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Runs a command; appends its wall seconds to $work/seconds, its processor
# seconds to $work/cpu and its peak memory in KiB to $work/peak.
timed() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f '%M %U %S' -o "$work/peak.one" "$@" > /dev/null 2> "$work/stderr" || {
    cat "$work/stderr" >&2
    exit 1
  }
  end=$(date +%s%N)
  echo $(((end - start) / 1000)) >> "$work/seconds"
  awk '{ print $1 }' "$work/peak.one" >> "$work/peak"
  awk '{ print $2 + $3 }' "$work/peak.one" >> "$work/cpu"
}

# pair NAME INPUT_BYTES -- A... -- B...: RUNS alternating pairs, then a line
# of figures. Before every run of A (timed or not) the command in $setup, if
# any, runs untimed, and before every run of B the one in $setup_b (or
# $setup); $target, if set, is printed after the figures. The median ratio
# is left in $ratio and A's peak memory in KiB in $peak.
setup=""
setup_b=""
target=""
pair() {
  local name="$1" bytes="$2"
  shift 2
  [ "$1" = "--" ] && shift
  local a=() b=()
  while [ "$1" != "--" ]; do a+=("$1"); shift; done
  shift
  b=("$@")
  rm -f "$work/ratios" "$work/cpu.ratios" "$work/a.peak" "$work/a.times" "$work/b.times"
  local before_a="$setup" before_b="${setup_b:-$setup}"
  # One untimed run of each warms the page cache.
  bash -c "$before_a"
  "${a[@]}" > /dev/null 2>&1 || true
  bash -c "$before_b"
  "${b[@]}" > /dev/null 2>&1 || true
  for ((i = 0; i < runs; i++)); do
    rm -f "$work/seconds" "$work/peak" "$work/cpu"
    bash -c "$before_a"
    timed "${a[@]}"
    bash -c "$before_b"
    timed "${b[@]}"
    local ta tb
    ta=$(sed -n 1p "$work/seconds")
    tb=$(sed -n 2p "$work/seconds")
    sed -n 1p "$work/peak" >> "$work/a.peak"
    echo "$ta" >> "$work/a.times"
    echo "$tb" >> "$work/b.times"
    awk -v a="$ta" -v b="$tb" 'BEGIN { printf "%.4f\n", a / b }' >> "$work/ratios"
    # Processor times come in hundredths: a command too short to show any
    # gives no ratio.
    awk 'NR == 1 { a = $1 } NR == 2 { b = $1 } END { if (b > 0) printf "%.4f\n", a / b }' "$work/cpu" >> "$work/cpu.ratios"
  done
  local stats median_a median_b cpu_ratio
  stats=$(sort -g "$work/ratios" | awk '{ v[NR] = $1 } END { printf "%.2f / %.2f / %.2f", v[1], v[int((NR + 1) / 2)], v[NR] }')
  ratio=$(sort -g "$work/ratios" | awk '{ v[NR] = $1 } END { printf "%.2f", v[int((NR + 1) / 2)] }')
  cpu_ratio=$(sort -g "$work/cpu.ratios" | awk '{ v[NR] = $1 } END { if (NR) printf "%.2f", v[int((NR + 1) / 2)]; else printf "-" }')
  median_a=$(sort -g "$work/a.times" | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] / 1e6 }')
  median_b=$(sort -g "$work/b.times" | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] / 1e6 }')
  peak=$(sort -g "$work/a.peak" | tail -n 1)
  printf '%-28s %9.1f MB  A %7ss  B %7ss  ratio %-20s  cpu %5s  peak %7.1f MB (%.2fx input)%s\n' "$name" \
    "$(awk -v n="$bytes" 'BEGIN { print n / 1e6 }')" "$median_a" "$median_b" "$stats" "$cpu_ratio" \
    "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" "$(awk -v k="$peak" -v n="$bytes" 'BEGIN { print k * 1024 / n }')" \
    "${target:+  target $target}"
  setup=""
  setup_b=""
  target=""
}

# Whether the command named is measured (see QUARNEL_BENCH_ONLY).
wanted() { [ -z "${QUARNEL_BENCH_ONLY:-}" ] || [[ " $QUARNEL_BENCH_ONLY " == *" $1 "* ]]; }

size_of() { stat -c %s "$1"; }
dir_size() { du -sb "$1" | cut -f1; }

# Copies a folder's files into another and syncs: files already there are
# replaced, as the compile replaces its outputs.
copy_sync() {
  mkdir -p "$2"
  cp -r "$1"/. "$2"/
  sync
}
export -f copy_sync

# figure NAME VALUE TARGET: a figure that is not a pair's ratio.
figure() {
  printf '%-28s %s  target %s\n' "$1" "$2" "$3"
}

printf '%-28s %12s  %-9s  %-9s  %-26s  %-9s  %s\n' "command (scale)" "input" "A median" "B median" "A/B min/median/max" "cpu A/B" "A peak"
for scale in $scales; do
  in="$work/in-$scale"
  "$make_inputs" "$in" "$scale"
  out="$work/out-$scale"
  copy="$work/copy-$scale"
  compile_scale=$((scale < 12 ? scale : 12))
  mkdir -p "$out"
  if wanted compile; then
    "$cli" compile "$in/compile.qnl" --originals "$in/client" --out "$out" > /dev/null 2>&1

    target="≤ 1.10"
    pair "compile ($compile_scale)" "$(size_of "$in/compile.qnl")" -- \
      "$cli" compile "$in/compile.qnl" --originals "$in/client" --out "$out" -- \
      bash -c "copy_sync '$out' '$copy'"
  fi
  if [ "$scale" = 1 ] && wanted compile; then
    # The compile's memory against the number of items (pictures of scale 1).
    declare -A item_peak=()
    for items in 25000 100000; do
      project="$in/items-$items.qnl"
      items_out="$work/out-items-$items"
      mkdir -p "$items_out"
      "$cli" compile "$project" --originals "$in/client" --out "$items_out" > /dev/null 2>&1
      target="≤ 1.10"
      pair "compile ($items items)" "$(size_of "$project")" -- \
        "$cli" compile "$project" --originals "$in/client" --out "$items_out" -- \
        bash -c "copy_sync '$items_out' '$copy'"
      item_peak[$items]=$peak
      rm -rf "$items_out" "$copy"
    done
    figure "compile memory 100k/25k" \
      "$(awk -v a="${item_peak[100000]}" -v b="${item_peak[25000]}" 'BEGIN { printf "peak %.1f MB / %.1f MB, ratio %.2f", a / 1024, b / 1024, a / b }')" \
      "≤ 1.30"
  fi
  if wanted save; then
    pair "save ($scale)" "$(size_of "$in/objects.qnl")" -- \
      "$cli" save "$in/objects.qnl" "$work/saved.qnl" --force -- \
      bash -c "cp '$in/objects.qnl' '$work/copied.qnl' && sync"
  fi
  if wanted tree; then
    target="≤ 1.50, peak < 40 MB"
    pair "tree ($scale)" "$(size_of "$in/objects.qnl")" -- \
      "$cli" tree "$in/objects.qnl" -- \
      dd if="$in/objects.qnl" of=/dev/null bs=1M status=none
  fi
  if wanted ls; then
    entries=$(od -An -t d4 -N4 "$in/verdata/Verdata.mul" | tr -d ' ')
    pair "ls verdata ($entries)" "$(size_of "$in/verdata/Verdata.mul")" -- \
      "$cli" ls verdata --originals "$in/verdata" -- \
      dd if="$in/verdata/Verdata.mul" of=/dev/null bs=1M iflag=count_bytes count=$((4 + 20 * entries)) status=none
  fi

  if [ "$scale" = 1 ] && wanted extract; then
    png="$work/png"
    extract=("$cli" extract art --originals "$in/art")
    before="${QUARNEL_CLI_BEFORE:-}"
    if [ -n "$before" ]; then
      setup="rm -rf '$png'; sync"
      setup_b="rm -rf '$png-before'; sync"
      pair "extract art (before)" "$(dir_size "$in/art")" -- \
        "${extract[@]}" --out "$png" -- \
        "$before" extract art --originals "$in/art" --out "$png-before"
      echo "  output: $(dir_size "$png") bytes now, $(dir_size "$png-before") bytes before"
    else
      # The extraction alone: the output of the run before is removed, and
      # what it left to write synced, outside the timed part.
      setup="rm -rf '$png'; sync"
      setup_b="rm -rf '$png-copy'; sync"
      target="≤ 1.00"
      pair "extract art (vs cp -r)" "$(dir_size "$in/art")" -- \
        "${extract[@]}" --out "$png" -- \
        bash -c "copy_sync '$png' '$png-copy'"
      echo "  output: $(dir_size "$png") bytes in $(find "$png" -type f | wc -l) files"
    fi
    # The PNG compression levels against the default (7): time and size.
    "${extract[@]}" --out "$png-7" > /dev/null
    size7=$(dir_size "$png-7")
    declare -A level_target=([1]="cpu ≤ 0.80, size ≤ 1.25" [6]="cpu ≤ 0.95, size ≤ 1.05" [9]="size ≤ 1.00")
    for level in 1 6 9; do
      setup="rm -rf '$png'; sync"
      setup_b="rm -rf '$png-7'; sync"
      target="${level_target[$level]}"
      pair "extract art (level $level / 7)" "$(dir_size "$in/art")" -- \
        "${extract[@]}" --out "$png" --png-level "$level" -- \
        "${extract[@]}" --out "$png-7"
      echo "  output: $(dir_size "$png") bytes at level $level, $size7 at level 7, ratio $(awk -v a="$(dir_size "$png")" -v b="$size7" 'BEGIN { printf "%.4f", a / b }')"
    done

    # Patched copies of a newer client's container against copying what the
    # compile writes; the peaks of the two sizes show whether memory follows
    # the container's.
    for mb in 100 300; do
      # Each side starts from an empty output folder, its removal synced
      # outside the timed part: freeing a replaced 100 MB file is not the
      # compile's work.
      setup="rm -rf '$work/cf-$mb'; sync"
      setup_b="rm -rf '$work/cf-copy'; sync"
      target="≤ 1.30"
      pair "client-files uop ($mb MB)" "$(size_of "$in/uop-$mb/artLegacyMUL.uop")" -- \
        "$cli" compile "$in/client-files.qnl" --originals "$in/uop-$mb" --out "$work/cf-$mb" --client-files -- \
        bash -c "copy_sync '$work/cf-$mb' '$work/cf-copy'"
      rm -rf "$work/cf-$mb" "$work/cf-copy"
    done

    # The same 60,000 pictures from a container and from a pair.
    if "$cli" ls art --originals "$in/art60k-uop" > /dev/null 2>&1; then
      setup=":"
      setup_b=":"
      target="≤ 1.20"
      pair "ls art 60k (uop vs pair)" "$(size_of "$in/art60k-uop/artLegacyMUL.uop")" -- \
        "$cli" ls art --originals "$in/art60k-uop" -- \
        "$cli" ls art --originals "$in/art60k"
      pair "ls gump 60k (uop vs pair)" "$(size_of "$in/gump60k-uop/gumpartLegacyMUL.uop")" -- \
        "$cli" ls gump --originals "$in/gump60k-uop" -- \
        "$cli" ls gump --originals "$in/gump60k"
      setup="rm -rf '$work/png'; sync"
      setup_b="rm -rf '$work/png-pair'; sync"
      pair "extract art 60k (uop vs pair)" "$(size_of "$in/art60k-uop/artLegacyMUL.uop")" -- \
        "$cli" extract art --originals "$in/art60k-uop" --out "$work/png" -- \
        "$cli" extract art --originals "$in/art60k" --out "$work/png-pair"
    else
      echo "ls art 60k (uop vs pair): skipped, this quarnel-cli does not read art from a container"
    fi
  fi
  if [ "$scale" = 1 ] && wanted anim; then
    frames="$in/anim"
    base="$work/anim-base.qnl"
    project="$work/anim.qnl"
    "$cli" new "$base" > /dev/null
    "$cli" add critterhigh "$base" --id 0x2100 --critter 5 --name Imp > /dev/null
    "$cli" add gearanim "$base" --id 0x1F10 --gump 50500 --name Cloak > /dev/null
    # Each import fills the slots of a project that has none yet.
    setup="cp '$base' '$project'"
    setup_b=":"
    pair "anim-import 25 frames" "$(dir_size "$frames/action")" -- \
      "$cli" anim-import "$project" --id 0x2100 --action Walk --direction East "$frames"/action/*.png -- \
      "$png_roundtrip" "$frames/action"
    setup="cp '$base' '$project'"
    setup_b=":"
    target="< 2.00"
    pair "anim-import body (sheet)" "$(($(size_of "$frames/sheet/body.json") + $(size_of "$frames/sheet/body.png")))" -- \
      "$cli" anim-import "$project" --id 0x1F10 --sheet "$frames/sheet/body.json" -- \
      "$png_roundtrip" "$frames/body"
    setup="cp '$base' '$project'"
    setup_b=":"
    pair "anim-import body (folder)" "$(dir_size "$frames/body")" -- \
      "$cli" anim-import "$project" --id 0x1F10 --folder "$frames/body" -- \
      "$png_roundtrip" "$frames/body"
    rm -rf "$work"/anim*
  fi
  rm -rf "$in" "$out" "$copy" "$work"/png* "$work/saved.qnl" "$work/copied.qnl"
done
