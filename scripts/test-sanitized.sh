#!/usr/bin/env bash
# Builds the whole project with clang and the address and undefined-behaviour
# sanitizers (QUARNEL_SANITIZE) and runs every test under them: the test
# modules, the desktop program's included, the shell tests and the fuzz seed
# replay. A memory error, a leak or undefined behaviour fails the stage.
# The build goes to build-asan/ (or $QUARNEL_ASAN_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="${QUARNEL_ASAN_BUILD_DIR:-$root/build-asan}"
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUARNEL_SANITIZE=ON -DQUARNEL_WARNINGS_AS_ERRORS=ON
fi
cmake --build "$build" --parallel "$(nproc)"
cd "$build"

# Every report goes to a file of its own, named by program and process: a
# shell test that expects quarnel-cli to fail would not notice that it failed
# through a sanitizer, so any report at all fails the stage.
logs="$build/sanitizer-reports"
rm -rf "$logs"
mkdir -p "$logs"
common="log_path=$logs/report:log_exe_name=1:print_stacktrace=1"
export ASAN_OPTIONS="$common:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_string_checks=1"
export UBSAN_OPTIONS="$common:halt_on_error=1"

status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600 || status=$?
reports=("$logs"/*)
if [ -e "${reports[0]}" ]; then
  for report in "${reports[@]}"; do
    echo "== $report" >&2
    cat "$report" >&2
  done
  echo "The sanitizers reported ${#reports[@]} finding(s), above." >&2
  status=1
fi
exit "$status"
