#!/usr/bin/env bash
# quarnel-cli ls and extract through the real binary: output streams and exit
# status.
source "$(dirname "$0")/lib.sh"

# A patch file of one 3-byte entry of file 99, block 7, extra 5.
printf '\x01\x00\x00\x00\x63\x00\x00\x00\x07\x00\x00\x00\x18\x00\x00\x00\x03\x00\x00\x00\x05\x00\x00\x00abc' \
  > "$work/VERDATA.MUL"
"$cli" ls verdata --originals "$work" > "$work/out.txt" 2> "$work/err.txt" || fail "ls verdata"
[ "$(cat "$work/out.txt")" = "$(printf '99\t7\t24\t3\t5')" ] || fail "ls verdata line: $(cat "$work/out.txt")"
[ ! -s "$work/err.txt" ] || fail "ls verdata wrote on stderr"

"$cli" extract verdata --originals "$work" --out "$work/x" > "$work/out.txt" || fail "extract verdata"
[ "$(cat "$work/out.txt")" = "0 files written, 0 entries skipped" ] || fail "summary: $(cat "$work/out.txt")"
for d in Gump Art Anim; do [ -d "$work/x/$d" ] || fail "no folder $d"; done

# Damaged: the count claims two entries.
printf '\x02' | dd of="$work/VERDATA.MUL" bs=1 count=1 conv=notrunc 2>/dev/null
if "$cli" ls verdata --originals "$work" > "$work/out.txt" 2> "$work/err.txt"; then fail "damaged file accepted"; fi
[ ! -s "$work/out.txt" ] || fail "damaged file listed"
grep -q damaged "$work/err.txt" || fail "no damage message: $(cat "$work/err.txt")"

if [ -f "$fixtures/real-client/radarcol.mul" ]; then
  n=$("$cli" ls radarcol --originals "$fixtures/real-client" | wc -l)
  [ "$n" = 81884 ] || fail "radarcol lines: $n"
else
  echo "real client radarcol.mul missing: its listing not checked"
fi
echo "ok"
