#!/usr/bin/env bash
# An author's whole round on the command line: a new project, a floor tile, a
# robe with its paperdoll gumps, a creature with an animation drawn for it
# and a small house, each with real tiledata fields; items, show, set,
# remove one and add it again; check; compile; and the outputs hold what
# show said. Every refused command leaves the project byte for byte.
source "$(dirname "$0")/lib.sh"
cd "$work" || exit 1

mkdir tables
head -c $((428032 + 512 * 1188)) /dev/zero > tables/tiledata.mul
head -c 65536 /dev/zero > tables/radarcol.mul
printf 'House\r\nby hand\r\nx y z\r\n3\r\n1653 0 0 0 1\r\n1654 1 0 0 1\r\n1782 0 1 5 0\r\n' > house.txt
p=p.qnl

add_floor() {
  "$cli" add landtile $p --id 0x1234 --name "Sand Floor" --art "$images/bmp24.bmp" --radar 4080FF --preset floor
}
{
  "$cli" new $p &&
    add_floor &&
    "$cli" add gear $p --id 0x1F03 --gump 50500 --name Robe --art "$images/rgb8.png" --male "$images/rgb8.png" \
      --female "$images/rgb8.png" --preset wearable --layer torso --weight 3 --value 20 &&
    "$cli" add critterhigh $p --id 0x2100 --critter 5 --name Imp --art "$images/rgb8.png" --weight 40 &&
    "$cli" anim-import $p --id 0x2100 --action Walk --direction South "$images/rgba8.png" "$images/rgba8.png" &&
    "$cli" add multi $p --id 0x12 --name House --components house.txt
} > made.txt || fail "making the project: $(cat made.txt)"

"$cli" items $p > items.txt || fail "items"
cat > expected.txt <<'TXT'
landtile:0	Land Tile	landtile	0x1234 (4660)	Sand Floor	art 0x1234, tiledata 0x1234, radar colour
multi:0	Multi	multi	0x12 (18)	House	multi 0x12 (3 records)
gear:0	Gears	gear	0x1F03 (7939)	Robe	art 0x1F03, tiledata 0x1F03, gumps 50500 and 60500
critterhigh:0	Critters High	critterhigh	0x2100 (8448)	Imp	art 0x2100, tiledata 0x2100, animations 550 to 659 (1 of 110 slots filled)
TXT
diff -u expected.txt items.txt || fail "items"

"$cli" show $p --id 0x1F03 > show.txt || fail "show"
for line in "weight: 3" "quality/layer: 22-Torso" "value: 20" "animation: 500" \
  "flags: 00404002 (Weapon,Article A,Wearable)" "gump: 50500 (female 60500)"; do
  grep -qxF "$line" show.txt || fail "show lacks \"$line\": $(cat show.txt)"
done

# Refused commands: each says why and leaves the project as it was.
cp $p before.qnl
while IFS='|' read -r says args; do
  # shellcheck disable=SC2086
  "$cli" $args > /dev/null 2> err.txt && fail "not refused: $args"
  grep -qF -- "$says" err.txt || fail "$args: $(cat err.txt)"
  cmp -s $p before.qnl || fail "$args changed the project"
done <<CASES
does not fit|set $p gear:0 --weight 300
is not a layer|set $p gear:0 --layer elbow
mirror images|anim-import $p --id 0x2100 --action Walk --direction West $images/rgba8.png
holds 1 element|remove $p gear:5
CASES

# set and remove one, then add it again: the project ends as it began.
"$cli" set $p gear:0 --weight 5 > out.txt || fail "set"
"$cli" show $p gear:0 | grep -qxF "weight: 5" || fail "set did not change the weight"
"$cli" remove $p landtile:0 > out.txt || fail "remove"
grep -qxF "removed landtile:0 landtile, Sand Floor" out.txt || fail "remove line: $(cat out.txt)"
add_floor > /dev/null || fail "adding the floor again"
"$cli" items $p | head -1 | grep -qF "Sand Floor" || fail "the floor is not back"

# check finds the one thing to say (a creature's art number is its own) or
# nothing; compile writes what show said.
"$cli" check $p --originals tables --empty-verdata > check.txt 2> check-err.txt
status=$?
[ $status = 0 ] || [ $status = 2 ] || fail "check: status $status: $(cat check-err.txt)"
[ -z "$(ls -A out 2> /dev/null)" ] || fail "check wrote files"
"$cli" compile $p --originals tables --out out --empty-verdata > compile.txt 2> compile-err.txt ||
  fail "compile: $(cat compile-err.txt)"
"$cli" ls verdata --originals out > verdata.txt 2> /dev/null || fail "ls verdata"
# File 4 is art, 12 gumps, 14 multis, 6 animations (body 5 walks south from 550).
for entry in "4	4660" "4	7939" "4	8448" "12	50500" "12	60500" "14	18" "6	550"; do
  grep -q "^$entry	" verdata.txt || fail "Verdata.mul lacks $entry: $(cat verdata.txt)"
done
"$cli" ls tiledata --originals out --json > tiledata.json 2> /dev/null || fail "ls tiledata --json"
grep -qF '{"number":7939,"name":"Robe","flags":4210690,"weight":5,"quality":22,' tiledata.json ||
  fail "the robe's record: $(grep '"number":7939,' tiledata.json)"
grep -qF '"value":20,"height":0,"flag_names":["Weapon","Article A","Wearable"],"layer":"22-Torso"}' tiledata.json ||
  fail "the robe's record: $(grep '"number":7939,' tiledata.json)"
grep -qF '{"number":8448,"name":"Imp","flags":0,"weight":40,' tiledata.json || fail "the creature's record"
grep -qF '{"number":4660,"name":"Sand Floor",' tiledata.json || fail "the floor's record"
exit 0
