#!/usr/bin/env bash
# quarnel-cli items, show, set and remove: a project with one item of four
# kinds and a hue table is listed, shown, changed and trimmed; the hue table
# survives, and every refused command leaves the project byte for byte.
source "$(dirname "$0")/lib.sh"
cd "$work" || exit 1

hues_file hues.mul 1
printf 'h1\r\nh2\r\nh3\r\n3\r\n1653 0 0 0 1\r\n256 -3 2 5 0\r\n1782 4 -1 0 0\r\n' > Tower.txt

p=p.qnl
{
  "$cli" new $p &&
    "$cli" hue-load $p hues.mul &&
    "$cli" add landtile $p --id 0x1234 --name "Stone Floor" --art "$images/bmp24.bmp" --radar 4080FF --preset floor &&
    "$cli" add gear $p --id 0x1F03 --gump 50123 --name Robe --art "$images/bmp8.bmp" --male "$images/bmp24.bmp" \
      --female "$images/rgb8.png" --flags 400000 &&
    "$cli" add critterlow $p --id 0x2050 --critter 210 --name "Imp Été" &&
    "$cli" add multi $p --components Tower.txt --id 0x12 --auto --generate
} > /dev/null || fail "making the project"
"$cli" hue-list $p > hues-before.txt || fail "hue-list"
[ "$(wc -l < hues-before.txt)" = 8 ] || fail "hue-load gave $(wc -l < hues-before.txt) hues"

"$cli" items $p > items.txt || fail "items"
cat > expected.txt <<'TXT'
landtile:0	Land Tile	landtile	0x1234 (4660)	Stone Floor	art 0x1234, tiledata 0x1234, radar colour
multi:0	Multi	multi	0x12 (18)	Tower	multi 0x12 (1 record)
gear:0	Gears	gear	0x1F03 (7939)	Robe	art 0x1F03, tiledata 0x1F03, gumps 50123 and 60123
critterlow:0	Critters Low	critterlow	0x2050 (8272)	Imp Été	tiledata 0x2050
TXT
diff -u expected.txt items.txt || fail "items"

# show: a table of ITEM, then lines its output must hold.
while IFS='|' read -r item lines; do
  # shellcheck disable=SC2086
  "$cli" show $p $item > show.txt || fail "show $item"
  IFS=';' read -ra wanted <<< "$lines"
  for line in "${wanted[@]}"; do grep -qxF -- "$line" show.txt || fail "show $item lacks \"$line\": $(cat show.txt)"; done
done <<'CASES'
landtile:0|kind: landtile;number: 0x1234 (4660);radar colour: 4080FF;art: 13 x 5;flags: 00006201 (Backgound,Surface,No Shoot,Article A);tile name: Stone Floor
--id 0x1F03|position: gear:0;list: Gears;gump: 50123 (female 60123);male gump: 13 x 5;female gump: 13 x 5;animation: 123;flags: 00400000 (Wearable);quality/layer: 0;weight: 0
critterlow:0|name: Imp Été;body: 210;animations: 22650 to 22714 (0 of 65 slots filled);art: none;    NAME=Imp Été;    TDATA3=d2
--id 18|multi records: 1;  item 0x100 at -3,2,5 flags 1;components: 2;  item 0x675 at 0,0,0 flags 1;    COMPONENT=06f6,4,-1,0,1
CASES

# The pictures written decode to the sizes show gives.
"$cli" show $p gear:0 --pictures pics > show.txt || fail "show --pictures"
for f in art male-gump female-gump; do
  [ "$(od -An -tx1 -j 1 -N 3 "pics/$f.png" | tr -d ' ')" = 504e47 ] || fail "pics/$f.png is no PNG"
  [ "$(od -An -tu1 -j 16 -N 8 "pics/$f.png" | tr -s ' ')" = " 0 0 0 13 0 0 0 5" ] || fail "pics/$f.png size"
done
"$cli" show $p gear:0 --pictures pics > /dev/null 2> err.txt && fail "show --pictures replaced pictures"
grep -qF 'already exists' err.txt || fail "show --pictures refusal: $(cat err.txt)"
"$cli" show $p gear:0 --pictures pics --force > /dev/null || fail "show --pictures --force"

# set: name, number and a flag; the tiledata name follows the new name, the
# rest stays.
"$cli" set $p gear:0 --name "Long Robe" --new-id 0x1F05 --flags 400002 > out.txt || fail "set"
grep -qxF 'changed gear:0 gear, Long Robe' out.txt || fail "set line: $(cat out.txt)"
"$cli" show $p --id 0x1F05 > show.txt || fail "show after set"
for line in 'name: Long Robe' 'tile name: Long Robe' 'number: 0x1F05 (7941)' 'flags: 00400002 (Weapon,Wearable)' \
  'gump: 50123 (female 60123)' 'male gump: 13 x 5' 'art: 13 x 5'; do
  grep -qxF -- "$line" show.txt || fail "after set, show lacks \"$line\""
done
# A tiledata name of its own stays when only the flags change; the same
# values again change nothing and leave the file alone.
"$cli" set $p critterlow:0 --tile-name "imp statuette" > /dev/null || fail "set --tile-name"
"$cli" set $p critterlow:0 --flags 1 > /dev/null || fail "set --flags"
"$cli" show $p critterlow:0 | grep -qxF 'tile name: imp statuette' || fail "set --flags lost the tiledata name"
cp $p same.qnl
"$cli" set $p critterlow:0 --flags 1 | grep -qF 'unchanged' || fail "an unchanged set"
cmp -s $p same.qnl || fail "an unchanged set rewrote the project"

# Refusals: status 1, a message, nothing on stdout, the project as it was.
cp $p before.qnl
while IFS='|' read -r args message; do
  # shellcheck disable=SC2086
  if "$cli" $args > out.txt 2> err.txt; then fail "accepted: $args"; fi
  [ ! -s out.txt ] || fail "output on stdout: $args"
  grep -qF -- "$message" err.txt || fail "$args: message $(cat err.txt)"
  cmp -s $p before.qnl || fail "project changed by: $args"
done <<CASES
show $p gear:7|the list gear holds 1 element
show $p chair:0|no list of that name
show $p gear|is not a position
show $p gear:x|is a number from 0
show $p --id 99|no item or patch entry of the project has the number 0x63 (99)
show $p gear:0 --id 0x1F05|one ITEM is needed
show $p|an ITEM is needed
set $p gear:7 --name X|the list gear holds 1 element
set $p --id 99 --name X|has the number 0x63
set $p gear:0 --colour 102030|unknown option
set $p gear:0|nothing to change
set $p gear:0 --radar 102030|--radar does not apply to gear
set $p gear:0 --new-id 0x10000|--new-id takes an item number
set $p gear:0 --art $work/missing.png|missing.png
set $p landtile:0 --art $images/bmp24.bmp --flags 1 --preset wall|exclude each other
set $p multi:0 --components $work/missing.txt|missing.txt
remove $p gear:0 gear:9|the list gear holds 1 element
remove $p --id 12345|no item or patch entry
remove $p gear:0 --force|unknown option
remove $p|an ITEM is needed
items $p extra|one project file name
CASES

# Two of one number: --id is refused, naming both positions.
"$cli" add landtile $p --id 0x1F05 --name Twin > /dev/null 2>&1 || fail "add of a second 0x1F05"
cp $p before.qnl
"$cli" remove $p --id 0x1F05 > out.txt 2> err.txt && fail "remove --id of a shared number"
for text in '2 objects have the number 0x1F05 (7941)' 'landtile:1  landtile "Twin"' 'gear:0  gear "Long Robe"'; do
  grep -qF -- "$text" err.txt || fail "shared --id lacks $text: $(cat err.txt)"
done
cmp -s $p before.qnl || fail "a refused remove changed the project"

# remove: two items of two lists in one step; the hue table stays.
"$cli" remove $p landtile:1 multi:0 > out.txt || fail "remove"
printf 'removed landtile:1 landtile, Twin\nremoved multi:0 multi, Tower\n' | diff -u - out.txt || fail "remove lines"
"$cli" items $p | cut -f1,5 > items.txt
printf 'landtile:0\tStone Floor\ngear:0\tLong Robe\ncritterlow:0\tImp Été\n' | diff -u - items.txt ||
  fail "items after remove"
"$cli" hue-list $p | diff -u hues-before.txt - || fail "remove changed the hue table"

for command in items show set remove; do
  "$cli" $command --help > help.txt || fail "$command --help"
  grep -qF 'usage: quarnel-cli '"$command" help.txt || fail "$command --help usage"
done
"$cli" set --help | grep -qF -- '--new-id N' || fail "set --help lacks --new-id"
echo "item commands: ok"
