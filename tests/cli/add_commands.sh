#!/usr/bin/env bash
# quarnel-cli add: one item of each kind, checked in the project tree and in
# what a compile against zero-filled tables writes; failures leave the project
# byte for byte as it was.
source "$(dirname "$0")/lib.sh"

# A client folder whose Anim.idx knows entries 110, 111, 113 (high body 1)
# and 35000, 35001 (people body 400); entry lengths 1 to 5 tell them apart.
mkdir "$work/client"
head -c $((35002 * 12)) /dev/zero | tr '\0' '\377' > "$work/client/ANIM.IDX"
printf 'abbcccddddeeeee' > "$work/client/anim.mul"
offset=0
for e in 110:1 111:2 113:3 35000:4 35001:5; do
  len=${e#*:}
  le32 $offset "$len" 0 | dd of="$work/client/ANIM.IDX" bs=12 seek="${e%:*}" conv=notrunc 2>/dev/null
  offset=$((offset + len))
done
# The same folder whose record 111 claims 256 MB of the 15-byte Anim.mul.
cp -r "$work/client" "$work/bigclient"
le32 0 $((256 * 1024 * 1024)) 0 | dd of="$work/bigclient/ANIM.IDX" bs=12 seek=111 conv=notrunc 2>/dev/null
# A patch file holding low body 200 out of order (22003, then 22000), an
# entry of the next body and a non-animation entry.
{
  le32 4 6 22003 84 6 0 6 22065 90 7 0 6 22000 97 8 0 99 7 105 3 0
  printf 'ffffffggggggghhhhhhhhiii'
} > "$work/patch.mul"
# A component text: three header lines, a count, "id x y z n" records.
printf 'h1\r\nh2\r\nh3\r\n3\r\n1653 0 0 0 1\r\n256 -3 2 5 0\r\n1782 4 -1 0 0\r\n' > "$work/Tower.txt"

p="$work/p.qnl"
"$cli" new "$p" || fail "new"
{
  "$cli" add landtile "$p" --id 0x1234 --name "Stone Floor" --art "$images/bmp24.bmp" --radar 4080FF --preset floor \
    --script $'[ITEMDEF 01234]\nTYPE=T_NORMAL' &&
  "$cli" add gear "$p" --id 0x1F03 --gump 50123 --name "Long Robe of the Northern Winds" --art "$images/bmp8.bmp" \
    --male "$images/bmp24.bmp" --female "$images/rgb8.png" --flags 400000 &&
  "$cli" add gearanim "$p" --id 0x1F04 --gump 50400 --replacement 50401 --name Cloak --anims-from "$work/client" &&
  "$cli" add critterhigh "$p" --id 8250 --critter 5 --name Dragon --tile-name "dragon statuette" \
    --npc-script $'[CHARDEF 05]\nNAME=Dragon' --anims-from "$work/client" --body 1 &&
  "$cli" add critterlow "$p" --id 0x2050 --critter 210 --name "Imp Été" --anims-from "$work/patch.mul" --body 200 &&
  "$cli" add multi "$p" --components "$work/Tower.txt" --id 0x12 --auto --generate
} > "$work/out.txt" || fail "add: $(cat "$work/out.txt")"
cat > "$work/expected.txt" <<'TXT'
added landtile 0x1234, Stone Floor
added gear 0x1F03, Long Robe of the Northern Winds
added gearanim 0x1F04, Cloak (175 animation slots, 2 filled)
added critterhigh 8250, Dragon (110 animation slots, 3 filled)
added critterlow 0x2050, Imp Été (65 animation slots, 2 filled)
added multi 0x12, Tower (1 blocks, 2 components)
TXT
diff -u "$work/expected.txt" "$work/out.txt" || fail "success lines"

# The animation slots that hold a block show without "(NoAnim)".
"$cli" tree --full "$p" | sed -n '/^  Complete$/,/^  Normal$/p' | grep -v '(NoAnim)$' > "$work/tree.txt"
cat > "$work/expected.txt" <<'TXT'
  Complete
    Land Tile
      04660, Stone Floor
        Art
        Stone Floor
    Multi
      00018, Tower
    Gears
      07939, Long Robe of the Northern Winds
        Art
        Gump
        Gump
        Long Robe of the Nor
    Gears Anim
      07940, Cloak
        Art
        Gump
        Gump
        Cloak
        Anim Block
          Walk Unarmed-S
          Walk Unarmed-SO
    Critters Low
      08272, Imp Été
        Art
        Imp Été
        Anim Block
          Walk-S
          Walk-NO
    Critters High
      08250, Dragon
        Art
        dragon statuette
        Anim Block
          Walk -S
          Walk -SO
          Walk -NO
  Normal
TXT
diff -u "$work/expected.txt" "$work/tree.txt" || fail "tree"

# Compile against zero-filled tables and look at what each item gave.
mkdir "$work/tables"
head -c $((428032 + 512 * 1188)) /dev/zero > "$work/tables/tiledata.mul"
head -c 65536 /dev/zero > "$work/tables/radarcol.mul"
"$cli" compile "$p" --originals "$work/tables" --out "$work/out" --empty-verdata > /dev/null 2>&1 || fail "compile"
record() { echo $((428032 + ($1 / 32) * 1188 + 4 + ($1 % 32) * 37)); }
tiledata="$work/out/Tiledata.mul"
[ "$(hexat "$tiledata" "$(record 0x1234)" 4)" = 01620000 ] || fail "land tile flags (floor preset)"
[ "$(hexat "$work/out/RadarCol.Mul" $(((0x4000 + 0x1234) * 2)) 2)" = 1f22 ] || fail "radar colour"
[ "$(hexat "$tiledata" $(($(record 0x1F03) + 17)) 21)" = "$(printf 'Long Robe of the Nor\0' | od -An -tx1 | tr -d ' \n')" ] ||
  fail "gear tiledata name"
[ "$(hexat "$tiledata" "$(record 0x1F03)" 4)" = 00004000 ] || fail "gear flags"
[ "$(hexat "$tiledata" $(($(record 0x1F03) + 10)) 2)" = 7b00 ] || fail "gear tiledata animation (body 123)"
[ "$(hexat "$tiledata" $(($(record 0x1F04) + 10)) 2)" = 9001 ] || fail "gear anim tiledata animation (body 400)"

# Patch entries: file, block and length (offsets depend on the layout).
"$cli" ls verdata --originals "$work/out" | cut -f1,2,4 > "$work/entries.txt" || fail "ls verdata"
for e in "4 4660" "4 7939" "12 50123" "12 60123" "6 35000 4" "6 35001 5" "6 550 1" "6 551 2" "6 553 3" "6 22650 8" \
  "6 22653 6" "14 18 12"; do
  grep -q "^$(echo "$e" | tr ' ' '\t')" "$work/entries.txt" || fail "no patch entry $e"
done
[ "$(grep -c '^6	' "$work/entries.txt")" = 7 ] || fail "animation entries: $(grep '^6	' "$work/entries.txt")"

scp="$work/out/Verdata.scp"
# Every line but the closing [EOF] ends in CR LF, those of --script texts too.
[ "$(sed '$d' "$scp" | grep -c -v $'\r$')" = 0 ] || fail "a script line without CR LF"
tr -d '\r' < "$scp" > "$work/scp.txt"
# The project keeps Windows-1252 text: É is C9, é is E9.
for line in 'TYPE=T_NORMAL' '[ITEMDEF 203a]' 'TDATA3=5' '[CHARDEF 05]' $'NAME=Imp \xc9t\xe9' '[ITEMDEF 04012]' \
  'MULTIREGION=-3,0,0,2' 'COMPONENT=06f6,4,-1,0,1' 'COMPONENT=0675,0,0,0,1' '[ITEMDEF i_deed_Tower]'; do
  LC_ALL=C grep -qxF "$line" "$work/scp.txt" || fail "script line $line"
done

# Failures: status 1, a message on stderr, nothing on stdout, the project as
# it was. Some fail after the item took pictures or records in memory.
printf 'garbage' > "$work/bad.bmp"
cp "$images/bmp24.bmp" "$work/pic.tga"
# Component texts without their header, with fewer records than their count,
# and with no record.
printf '100 0 0 0 1\n101 1 0 0 1\n102 2 0 0 1\n103 3 0 0 1\n' > "$work/g.txt"
printf 'h\nh\nh\n5\n100 0 0 0 1\n101 1 0 0 1\n' > "$work/short.txt"
printf 'h\nh\nh\n0\n' > "$work/none.txt"
printf 'h\nh\nh\n2\n100 0 0 0 1\nwall 1 0\n' > "$work/word.txt"
cp "$p" "$work/before.qnl"
while IFS='|' read -r args message; do
  # shellcheck disable=SC2086
  if "$cli" add $args > "$work/out.txt" 2> "$work/err.txt"; then fail "accepted: $args"; fi
  [ ! -s "$work/out.txt" ] || fail "output on stdout: $args"
  grep -qF -- "$message" "$work/err.txt" || fail "$args: message $(cat "$work/err.txt")"
  cmp -s "$p" "$work/before.qnl" || fail "project changed by: $args"
done <<CASES
gear $p --id 5 --gump 50001 --art $images/bmp24.bmp --male $work/bad.bmp|not a BMP
gear $p --id 5 --gump 50001 --art $images/bmp24.bmp --female $work/missing.png|missing.png
landtile $p --id 5 --art $work/pic.tga|Unsupported Format!
multi $p --id 5 --components $work/missing.txt|missing.txt
multi $p --id 5 --components $work/g.txt|g.txt: line 4 should hold the number of components, not "103 3 0 0 1"
multi $p --id 5 --components $work/short.txt|short.txt: line 4 announces 5 components, but only 2 lines follow it
multi $p --id 5 --components $work/none.txt|none.txt: line 4 gives 0 components
multi $p --id 5 --components $work/word.txt|word.txt: line 6 should hold the numbers "number x y z n"
multi $p --id 5 --components $images/bmp24.bmp|bmp24.bmp: this is not a text file
critterhigh $p --id 5 --art $images/bmp24.bmp --anims-from $work/client --body 7|no animation of body 7
critterlow $p --id 5 --anims-from $work/missing|missing
critterhigh $p --id 5 --anims-from $work/bigclient --body 1|anim.mul: entry 111 claims 268435456 bytes
gearanim $p --id 5 --anims-from $work/client --body 401|no animation of body 401
multi $p --id 5 --art $images/bmp24.bmp|--art does not apply to multi
chair $p|unknown kind
gear $p --id 12abc|--id takes an item number
gear $p --art $images/bmp24.bmp|--id N is needed: the item number
multi $p --components $work/Tower.txt|--id N is needed: the multi number
gear $p --id 5 --male $images/bmp24.bmp|--male needs --gump N, the male paperdoll gump number (a gear gump number from 50000
gear $p --id 5 --gump 100|--gump takes a gear gump number from 50000 to 55535
landtile $p --id 5 --radar 12345|--radar takes
landtile $p --id 5 --color 12345|--color takes
landtile $p --id 5 --radar 102030 --color 102030|exclude each other
gear $p --id 5 --flags 1 --preset wall|exclude each other
critterlow $p --id 5 --body 3|--body needs --anims-from
gear $p --id 5 --flags 0x12345678901234567|--flags takes a hexadecimal word (up to 16 digits)
gear|a kind and a project
CASES

# A number another item writes is a warning naming it; --color is --radar.
"$cli" add gear "$p" --id 0x1F03 --name Copy > "$work/out.txt" 2> "$work/err.txt" || fail "add over a taken number"
grep -qF 'warning: item 7939 (0x1F03) (art, tiledata) is also used by gear "Long Robe of the Northern Winds"' \
  "$work/err.txt" || fail "no warning for a taken number: $(cat "$work/err.txt")"
"$cli" add landtile "$p" --id 7 --color 4080FF > /dev/null || fail "--color"

"$cli" add --help > "$work/help.txt"
for text in '--anims-from DIR|FILE' '1653 0 0 0 1' 'black is see-through'; do
  grep -qF -- "$text" "$work/help.txt" || fail "add --help lacks $text"
done
if grep -q 'see add --help' "$work/help.txt"; then fail "add --help sends the reader to itself"; fi
echo "add commands: ok"
