#!/usr/bin/env bash
# What `compile --client-files` costs against copying the files it writes:
# a client with an Anim.mul of SIZE_MB (300 by default), a project with one
# animated creature. Prints the best of RUNS runs of each side, their ratio
# (the target is at most 1.5), and the compile's peak memory for this client
# and for one with a tenth of the animation data (memory must not follow the
# data file's size).
#   bench/client_files.sh [SIZE_MB] [RUNS]
# QUARNEL_CLI names the quarnel-cli to use (default: build-bench/, else build/).
# Everything is made under a temporary folder in /tmp and removed afterwards.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
size_mb="${1:-300}"
runs="${2:-3}"
cli="${QUARNEL_CLI:-}"
if [ -z "$cli" ]; then
  for candidate in "$root/build-bench/src/quarnel-cli" "$root/build/src/quarnel-cli"; do
    if [ -x "$candidate" ]; then cli="$candidate"; break; fi
  done
fi
[ -x "$cli" ] || { echo "no quarnel-cli: build it or set QUARNEL_CLI" >&2; exit 1; }

work="$(mktemp -d /tmp/qn-bench-client-files.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# A client folder: the three essential tables and an animation pair whose
# records each point at their own 5 KiB of data.
make_client() {
  local folder="$1" mb="$2"
  mkdir -p "$folder"
  head -c $((428032 + 512 * 1188)) /dev/zero > "$folder/TileData.mul"
  head -c $(((16384 + 16384) * 2)) /dev/zero > "$folder/RadarCol.mul"
  head -c 4 /dev/zero > "$folder/Verdata.mul"
  head -c $((mb * 1024 * 1024)) /dev/urandom > "$folder/Anim.mul"
  python3 - "$folder/Anim.idx" $((mb * 1024 * 1024 / 5120)) <<'EOF'
import struct, sys
path, count = sys.argv[1], int(sys.argv[2])
with open(path, "wb") as f:
    f.write(b"".join(struct.pack("<iii", i * 5120, 5120, 0) for i in range(count)))
EOF
}

# Seconds taken by a command, with its peak memory in KiB in $work/peak.
timed() {
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f %M -o "$work/peak" "$@" > /dev/null 2> "$work/stderr" || { cat "$work/stderr" >&2; exit 1; }
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", b - a }' 
}

best() { printf '%s\n' "$@" | sort -g | head -n 1; }

make_client "$work/client" "$size_mb"
make_client "$work/small" $((size_mb / 10))
# One high creature (body 20) whose 110 slots come from the client itself.
"$cli" new "$work/project.qnl" > /dev/null
"$cli" add critterhigh "$work/project.qnl" --name Bench --id 0x2000 --critter 20 \
  --anims-from "$work/client" > /dev/null

compile_times=()
copy_times=()
for run in $(seq "$runs"); do
  rm -rf "$work/out" "$work/copy"
  compile_times+=("$(timed "$cli" compile "$work/project.qnl" --originals "$work/client" --out "$work/out" --client-files)")
  peak_big=$(cat "$work/peak")
  mkdir "$work/copy"
  copy_times+=("$(timed sh -c 'cp "$1"/* "$2"/ && sync' sh "$work/out" "$work/copy")")
done
written=$(du -sm "$work/out" | cut -f1)

rm -rf "$work/out"
timed "$cli" compile "$work/project.qnl" --originals "$work/small" --out "$work/out" --client-files > /dev/null
peak_small=$(cat "$work/peak")

compile_best=$(best "${compile_times[@]}")
copy_best=$(best "${copy_times[@]}")
printf 'Anim.mul %d MB, %d MB written, best of %d runs\n' "$size_mb" "$written" "$runs"
printf 'compile --client-files: %.3f s   cp + sync of its files: %.3f s   ratio %.2f (target <= 1.5)\n' \
  "$compile_best" "$copy_best" "$(awk -v a="$compile_best" -v b="$copy_best" 'BEGIN { print a / b }')"
printf 'peak memory: %d KiB with Anim.mul of %d MB, %d KiB with %d MB\n' \
  "$peak_big" "$size_mb" "$peak_small" $((size_mb / 10))
