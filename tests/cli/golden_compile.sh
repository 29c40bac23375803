#!/usr/bin/env bash
# quarnel-cli compile on each folder of tests/golden: the four outputs must
# equal the committed ones byte for byte. A mismatch names what the first
# differing byte belongs to.
source "$(dirname "$0")/lib.sh"

# Land part of Tiledata.mul: 512 groups of a header and 32 records of 26
# bytes; then groups of a header and 32 item records of 37 bytes.
readonly kLandGroup=836 kLandPart=428032 kItemGroup=1188

# What byte OFFSET of FILE in folder EXPECTED belongs to: the patch entry or
# the index record of a patch file, the record of a tiledata table, the
# colour of a radar colour table, or the line of a script.
part_at() {
  local expected="$1" file="$2" offset="$3" line="$4"
  case "$file" in
  Verdata.mul)
    local count
    count="$(u32at "$expected/$file" 0)"
    if [ "$offset" -lt 4 ]; then
      echo "the entry count"
    elif [ "$offset" -lt $((4 + 20 * count)) ]; then
      "$cli" ls verdata --originals "$expected" | sed -n "$(((offset - 4) / 20 + 1))p" |
        awk -F'\t' '{ print "the index record of the entry of file " $1 ", block " $2 }'
    else
      "$cli" ls verdata --originals "$expected" |
        awk -F'\t' -v at="$offset" '$3 <= at && at < $3 + $4 { print "the entry of file " $1 ", block " $2; exit }'
    fi
    ;;
  Tiledata.mul)
    local in
    if [ "$offset" -lt "$kLandPart" ]; then
      in=$((offset % kLandGroup))
      if [ "$in" -lt 4 ]; then echo "the header of land group $((offset / kLandGroup))"; else
        echo "the record of land tile $((offset / kLandGroup * 32 + (in - 4) / 26))"
      fi
    else
      in=$(((offset - kLandPart) % kItemGroup))
      if [ "$in" -lt 4 ]; then echo "the header of item group $(((offset - kLandPart) / kItemGroup))"; else
        echo "the record of item $(((offset - kLandPart) / kItemGroup * 32 + (in - 4) / 37))"
      fi
    fi
    ;;
  RadarCol.Mul) echo "colour $((offset / 2))" ;;
  *) echo "line $line" ;;
  esac
}

# Where FILE of ACTUAL first differs from the one in EXPECTED.
difference() {
  local expected="$1" actual="$2" file="$3" report offset line part
  report="$(cmp "$expected/$file" "$actual/$file" 2>&1)"
  if [[ "$report" =~ differ:\ (byte|char)\ ([0-9]+),\ line\ ([0-9]+) ]]; then
    offset=$((BASH_REMATCH[2] - 1))
    line="${BASH_REMATCH[3]}"
  else
    # One file is shorter: cmp says where it ends.
    echo "$file: $report"
    return
  fi
  part="$(part_at "$expected" "$file" "$offset" "$line")"
  echo "$file differs first at byte $offset, in ${part:-no entry of the committed file}"
}

# That a second compile repeats the first is checked by the golden test of
# the compile itself.
found=0
for golden in "$src"/tests/golden/*/; do
  name="$(basename "$golden")"
  found=1
  out="$work/$name"
  "$cli" compile "$golden/project.qnl" --originals "$golden/client" --out "$out" > "$work/summary.txt" 2> "$work/steps.txt" ||
    fail "$name: compile: $(cat "$work/steps.txt")"
  # The steps are shown only on a terminal, never in a file.
  grep -q '/22\]' "$work/steps.txt" && fail "$name: the steps went into a file: $(cat "$work/steps.txt")"
  for file in Verdata.mul Tiledata.mul Verdata.scp RadarCol.Mul; do
    cmp -s "$golden/expected/$file" "$out/$file" || fail "$name: $(difference "$golden/expected" "$out" "$file")"
  done
done
[ "$found" = 1 ] || fail "no golden folder"

# every_kind has a land tile beyond its client's tiledata table: a warning,
# and with --strict a failure that writes nothing.
golden="$src/tests/golden/every_kind"
"$cli" compile "$golden/project.qnl" --originals "$golden/client" --out "$work/warned" > "$work/out.txt" 2> "$work/err.txt" ||
  fail "compile with a warning failed"
# The last line counts what was written and names what was left out.
summary="30 patch entries; 9 tiledata records merged into 4 groups; 3 radar colours set"
summary="$summary; 1 tiledata record left out: no group of the tiledata covers the item"
summary="$summary; 1 item without art: the client's art of its number stays"
summary="$summary; 1 radar colour left out: the item is beyond the radar colour table"
summary="$summary; 1 land tile group of the loaded Verdata.mul left out"
[ "$(tail -n 1 "$work/out.txt")" = "$summary" ] || fail "summary: $(tail -n 1 "$work/out.txt")"
grep -q '^warning: land tile "far tile": tiledata item 768 ' "$work/err.txt" || fail "no warning: $(cat "$work/err.txt")"
if "$cli" compile "$golden/project.qnl" --originals "$golden/client" --out "$work/strict" --strict > /dev/null 2> "$work/err.txt"; then
  fail "--strict compiled despite the warning"
fi
grep -q 'far tile' "$work/err.txt" || fail "--strict does not name the item: $(cat "$work/err.txt")"
[ -z "$(ls -A "$work/strict" 2> /dev/null)" ] || fail "--strict wrote files: $(ls -A "$work/strict")"
exit 0
