#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/format.sh" --check
"$root/scripts/check_levels.sh"
# Warnings fail the test build; a user's own build only shows them.
"$root/scripts/build.sh" -DQUARNEL_WARNINGS_AS_ERRORS=ON
build="${QUARNEL_BUILD_DIR:-$root/build}"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
