#!/usr/bin/env bash
# quarnel-cli compile on each folder of tests/golden: the four outputs must
# equal the committed ones byte for byte, and a second compile must repeat
# them.
set -u
cli="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

found=0
for golden in "$src"/tests/golden/*/; do
  name="$(basename "$golden")"
  found=1
  for run in 1 2; do
    out="$work/$name-$run"
    "$cli" compile "$golden/project.qnl" --originals "$golden/client" --out "$out" > "$work/summary.txt" 2> "$work/steps.txt" ||
      fail "$name: compile: $(cat "$work/steps.txt")"
    # Warnings follow the steps on stderr.
    [ "$(grep '^step ' "$work/steps.txt" | tail -n 1)" = "step 22" ] || fail "$name: the steps did not reach 22"
    for file in Verdata.mul Tiledata.mul Verdata.scp RadarCol.Mul; do
      cmp -s "$golden/expected/$file" "$out/$file" || fail "$name: $file differs from the committed one (run $run)"
    done
  done
done
[ "$found" = 1 ] || fail "no golden folder"

# every_kind has a land tile beyond its client's tiledata table: a warning,
# and with --strict a failure that writes nothing.
golden="$src/tests/golden/every_kind"
"$cli" compile "$golden/project.qnl" --originals "$golden/client" --out "$work/warned" > /dev/null 2> "$work/err.txt" ||
  fail "compile with a warning failed"
grep -q '^warning: land tile "far tile": tiledata item 768 ' "$work/err.txt" || fail "no warning: $(cat "$work/err.txt")"
if "$cli" compile "$golden/project.qnl" --originals "$golden/client" --out "$work/strict" --strict > /dev/null 2> "$work/err.txt"; then
  fail "--strict compiled despite the warning"
fi
grep -q 'far tile' "$work/err.txt" || fail "--strict does not name the item: $(cat "$work/err.txt")"
[ -z "$(ls -A "$work/strict" 2> /dev/null)" ] || fail "--strict wrote files: $(ls -A "$work/strict")"
exit 0
