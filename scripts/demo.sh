#!/usr/bin/env bash
# Installs what is needed, builds, and runs the main job on demo data.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build="${QUARNEL_BUILD_DIR:-$root/build}"
cli="$build/src/quarnel-cli"
demo="${QUARNEL_DEMO_DIR:-$build/demo}"
mkdir -p "$demo"

echo "== A new project"
"$cli" new "$demo/demo.qnl"
ls -l "$demo/demo.qnl"
echo
echo "== Its tree"
"$cli" tree "$demo/demo.qnl"
