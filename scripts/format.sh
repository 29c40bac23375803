#!/usr/bin/env bash
# Formats our C++ sources with clang-format; --check only reports.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mapfile -t files < <(git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
  'bench/*.cpp' 'fuzz/*.cpp' 2>/dev/null || true)
[ ${#files[@]} -eq 0 ] && exit 0
if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed; run scripts/setup.sh" >&2
  exit 1
fi
if [ "${1:-}" = "--check" ]; then
  if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/quarnel-format.log; then
    echo "Unformatted code (run scripts/format.sh):" >&2
    grep -o '^[^:]*\.\(cpp\|h\)' /tmp/quarnel-format.log | sort -u >&2
    exit 1
  fi
else
  clang-format -i "${files[@]}"
fi
