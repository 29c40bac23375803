#!/usr/bin/env bash
# The steps of compile and check on stderr: none when stderr is a pipe or a
# file, rewritten in place on one line under a pseudo-terminal.
source "$(dirname "$0")/lib.sh"

golden="$src/tests/golden/every_kind"

"$cli" compile "$golden/project.qnl" --originals "$golden/client" --out "$work/out" \
  >"$work/out.txt" 2>"$work/err.txt" || fail "compile failed: $(cat "$work/err.txt")"
grep -q $'\r' "$work/err.txt" && fail "a file got the step line: $(cat -v "$work/err.txt")"
grep -q '\[[0-9]*/22\]' "$work/err.txt" && fail "a file got steps: $(cat "$work/err.txt")"
err="$("$cli" check "$golden/project.qnl" --originals "$golden/client" 2>&1 >/dev/null | cat)"
[[ "$err" == *"/22]"* ]] && fail "a pipe got steps: $err"

# script gives the command a pseudo-terminal and copies what it printed.
if ! command -v script >/dev/null; then
  echo "SKIP: script (util-linux) is not installed"
  exit 0
fi
rm -rf "$work/out"
shown="$(script -qec "'$cli' compile '$golden/project.qnl' --originals '$golden/client' --out '$work/out'" /dev/null)" ||
  fail "compile under a terminal failed: $shown"
[[ "$shown" == *$'\r[13/22] writing Tiledata.mul\e[K'* ]] || fail "no step line: $(printf '%s' "$shown" | cat -v)"
[[ "$shown" == *$'\r[22/22] done\e[K\r\e[K'* ]] || fail "the step line stays: $(printf '%s' "$shown" | cat -v)"
[[ "$shown" == *"wrote $work/out/Verdata.mul"* ]] || fail "no summary: $shown"
[ -f "$work/out/Verdata.mul" ] || fail "nothing written"
echo "ok"
