#!/usr/bin/env bash
# Installs what is needed, builds, and runs the main job on demo data: a small
# client folder made here (tables of our own, nothing copied from a client),
# a project, and a compile of that project into patch files and scripts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build="${QUARNEL_BUILD_DIR:-$root/build}"
cli="$build/src/quarnel-cli"
demo="${QUARNEL_DEMO_DIR:-$build/demo}"
rm -rf "$demo"
mkdir -p "$demo/client" "$demo/out"

echo "== A demo client folder"
# Tiledata: the land part (16384 records) and 64 item groups of 32 records;
# radar colours for the land tiles and those items; an empty patch file.
head -c $((428032 + 64 * 1188)) /dev/zero > "$demo/client/TileData.mul"
head -c $(((16384 + 64 * 32) * 2)) /dev/zero > "$demo/client/RadarCol.mul"
head -c 4 /dev/zero > "$demo/client/Verdata.mul"
ls -l "$demo/client"

echo
echo "== A new project and its tree"
"$cli" new "$demo/demo.qnl"
"$cli" tree "$demo/demo.qnl"

echo
echo "== Compile"
"$cli" compile "$demo/demo.qnl" --originals "$demo/client" --out "$demo/out" 2>/dev/null
echo
ls -l "$demo/out"
echo
echo "== Verdata.scp"
cat "$demo/out/Verdata.scp"
echo
