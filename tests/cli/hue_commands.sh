#!/usr/bin/env bash
# quarnel-cli hue-load, hue-list, hue-edit and hues: a hues file made here
# goes into a project's hue generator, one hue is changed, the table is
# written back.
source "$(dirname "$0")/lib.sh"
cd "$work" || exit 1

# Two groups of 8 hues, every colour word 0x0421 (grey level 8).
hues_file hues.mul 2
[ "$(stat -c %s hues.mul)" = 1416 ] || fail "the hues file is not 1416 bytes"

"$cli" new p.qnl || fail "new"
"$cli" hues p.qnl --out empty.mul 2> err.txt && fail "hues with an empty generator succeeded"
"$cli" hue-load p.qnl hues.mul | grep -qx 'loaded 16 hues; the generator holds 16' || fail "hue-load"
"$cli" hue-list p.qnl > list.txt || fail "hue-list"
[ "$(wc -l < list.txt)" = 16 ] || fail "hue-list lines"
grep -qxP '9\thue11\t1\t2' list.txt || fail "hue-list row: $(sed -n 10p list.txt)"

# Fields only: the colours stay.
"$cli" hue-edit p.qnl 9 --name 'Deep Sea' --start 300 --end 0xC > /dev/null || fail "hue-edit fields"
"$cli" hue-list p.qnl | grep -qxP '9\tDeep Sea\t300\t12' || fail "edited fields"
# The reset gradient: colour 0 black, colour 16 grey 120 (0x3DEF), colour 31
# grey 247 (0x7BDE).
"$cli" hue-edit p.qnl 3 --reset > /dev/null || fail "hue-edit --reset"
# A gradient from red to blue with a green peg at 16: colour 16 is 1/16 red
# and 15/16 green, colour 31 1/16 green and 15/16 blue.
"$cli" hue-edit p.qnl 4 --gradient FF0000,0000FF,16=00FF00 > /dev/null || fail "hue-edit --gradient"
"$cli" hues p.qnl --out out.mul > /dev/null || fail "hues"
[ "$(stat -c %s out.mul)" = 1416 ] || fail "written table size"
# Hue i lies after i / 8 + 1 group headers.
at() { echo $(((($1 / 8) + 1) * 4 + $1 * 88 + $2)); }
word() { od -An -tx2 -j "$(at "$1" $(($2 * 2)))" -N 2 out.mul | tr -d ' '; }
[ "$(word 3 0)" = 0000 ] && [ "$(word 3 16)" = 3def ] && [ "$(word 3 31)" = 7bde ] || fail "reset gradient colours"
[ "$(word 4 1)" = 7c00 ] && [ "$(word 4 16)" = 07a0 ] && [ "$(word 4 31)" = 003d ] || fail "gradient colours"
[ "$(word 9 5)" = 0421 ] || fail "a field edit changed the colours"
cmp -s <(head -c 4 hues.mul) <(head -c 4 out.mul) || fail "group header"
name="$(dd if=out.mul bs=1 skip="$(at 9 68)" count=20 status=none | tr '\0' '.')"
[ "$name" = 'Deep Sea............' ] || fail "name field: $name"

# Failures leave the project as it was.
cp p.qnl before.qnl
while IFS='|' read -r what args; do
  # shellcheck disable=SC2086
  if "$cli" $args > /dev/null 2> err.txt; then fail "$what succeeded"; fi
  [ -s err.txt ] || fail "$what printed no message"
  cmp -s p.qnl before.qnl || fail "$what changed the project"
done <<'CASES'
no such hue|hue-edit p.qnl 16 --name x
bad colour|hue-edit p.qnl 1 --gradient red,0000FF
peg out of range|hue-edit p.qnl 1 --gradient 000000,FFFFFF,32=808080
reset and gradient|hue-edit p.qnl 1 --reset --gradient 000000,FFFFFF
missing hues file|hue-load p.qnl missing.mul
CASES
exit 0
