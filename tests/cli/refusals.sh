#!/usr/bin/env bash
# What used to succeed with a wrong result is refused: status 1, a message
# that says what to give, nothing on stdout, and the project and every
# output byte for byte as they were. Then what the commands now say when
# they succeed.
source "$(dirname "$0")/lib.sh"
cd "$work" || exit 1

"$cli" new p.qnl > /dev/null || fail "new"
cp "$images/bmp24.bmp" robe.bmp
cp "$images/bmp24.bmp" robe1800.bmp
cp "$images/bmp24.bmp" item.bmp
printf 'not a picture' > 12.png
printf 'not a picture' > robe00300.jpg
cp "$images/rgb8.png" robe.png
printf 'old hues' > old.mul
mkdir -p client pics/Art
cp "$images/rgb8.png" pics/Art/000001.png
cp "$images/rgb8.png" pics/Art/000002.png
# One hue, so that hue-edit has something to edit.
{
  printf '\x00\x00\x00\x00'
  head -c $((8 * 88)) /dev/zero
} > hues.mul
"$cli" hue-load p.qnl hues.mul > /dev/null || fail "hue-load"
cp p.qnl before.qnl

while IFS='|' read -r args message; do
  # shellcheck disable=SC2086
  if "$cli" $args > out.txt 2> err.txt; then fail "accepted: $args"; fi
  [ ! -s out.txt ] || fail "output on stdout: $args: $(cat out.txt)"
  grep -qF -- "$message" err.txt || fail "$args: message $(cat err.txt)"
  cmp -s p.qnl before.qnl || fail "project changed by: $args"
  [ "$(cat old.mul)" = 'old hues' ] || fail "old.mul replaced by: $args"
  [ "$(find pics -type f | wc -l)" = 2 ] && cmp -s pics/Art/000001.png "$images/rgb8.png" || fail "pics changed by: $args"
done <<'CASES'
import-tiles p.qnl --start 1 robe.bmp 12.png|12.png: PNG
import-tiles p.qnl --start 1 robe.bmp 12.png|1 of the 2 pictures cannot be imported (give BMP, GIF, JPEG or PNG pictures); nothing was imported
import-art p.qnl --start 1 12.png|nothing was imported
import-gear p.qnl robe00300.jpg|robe00300.jpg: JPEG
import-gear p.qnl robe.bmp|robe.bmp: the item number is the five digits before the extension (robe01234.bmp is item 1234), and this name has none
import-gear p.qnl robe1800.bmp|robe1800.bmp: the item number is the five digits before the extension
import-art p.qnl --numbers decimal item.bmp|item.bmp: the number is the digits the name starts with (123.bmp is 123), and this name starts with none
import-gumps p.qnl --numbers hex robe.bmp|robe.bmp: the number is the hexadecimal digits the name starts with
import-tiles p.qnl --start 1 --radar 102030 --color 102030 robe.bmp|--radar and --color exclude each other
compile robe.png --originals client --out out|robe.png is not a project file (unexpected file format).
tree robe.png|robe.png is not a project file (unexpected file format).
hues p.qnl --out old.mul|old.mul already exists; give --force to replace it.
extract art --originals client --out pics|pics already holds 2 picture files where this extract writes, which it may replace; give --force
hue-edit p.qnl 0 --name TwentyOneCharactersXY|--name takes at most 20 characters, and "TwentyOneCharactersXY" has 21
version p.qnl --change -1 9|version 9 is above the project's maximum version 0
version p.qnl --assign 1|version 1 is above the project's maximum version 0
hue-edit p.qnl 0 --end 12x|--end takes a number from 0 to 65535, not "12x"
hue-edit p.qnl 0 --start 65536|--start takes a number from 0 to 65535
CASES

# Missing output folders are made, as compile makes its own.
"$cli" runuo p.qnl --out new/a > out.txt || fail "runuo into a new folder"
grep -qx 'wrote new/a/MultiQN.cs' out.txt || fail "runuo output: $(cat out.txt)"
"$cli" bodytable p.qnl --out new/b > /dev/null || fail "bodytable into a new folder"
[ -f new/b/CopieAtEndOf_body.def ] || fail "no body table"
"$cli" hues p.qnl --out new/c/hues.mul > /dev/null || fail "hues into a new folder"
"$cli" hues p.qnl --out old.mul --force > /dev/null || fail "hues --force"
[ "$(stat -c %s old.mul)" = $((4 + 8 * 88)) ] || fail "hues --force did not replace old.mul"
"$cli" extract art --originals client --out pics --force > /dev/null 2> err.txt &&
  fail "extract from a folder without art succeeded"
grep -q 'already holds' err.txt && fail "--force did not pass the check: $(cat err.txt)"
# Pictures of another kind are not in the way: gumps go to pics/GumpArt.
"$cli" extract gump --originals client --out pics > /dev/null 2> err.txt
grep -q 'already holds' err.txt && fail "art pictures stopped a gump extract: $(cat err.txt)"

# One line saying what each command did.
while IFS='|' read -r args line; do
  # shellcheck disable=SC2086
  "$cli" $args > out.txt 2> err.txt || fail "$args: $(cat err.txt)"
  [ "$(cat out.txt)" = "$line" ] || fail "$args printed: $(cat out.txt)"
done <<'CASES'
new q.qnl|wrote the new, empty project q.qnl
save q.qnl r.qnl|saved q.qnl as r.qnl
version p.qnl --max 5|set the maximum version to 5 (the maximum version is 5)
version p.qnl --assign 5|gave the objects without a version version 5 (the maximum version is 5)
version p.qnl --change 5 3|changed version 5 into 3 (the maximum version is 5)
hue-edit p.qnl 0 --name TwentyCharactersXYZW --start 0x10|changed hue 0: name "TwentyCharactersXYZW", start 16, end 0
add landtile p.qnl --id 0x100|added landtile 0x100, New Land Tile
import-art p.qnl --start 0x4000 robe.bmp|created 1 art entry, number 0x4000; the next start number is 0x4001
CASES
"$cli" --version | grep -qx 'quarnel-cli [0-9.]*' || fail "--version"

# Numbers another object writes are warnings naming it, in the imports and
# in the compile (the later object wins).
"$cli" import-tiles p.qnl --start 256 --name Grass robe.bmp > /dev/null 2> err.txt || fail "import-tiles over a taken number"
grep -qF 'warning: item 256 (0x100) (art, tiledata) is also used by land tile "New Land Tile"' err.txt ||
  fail "import warning: $(cat err.txt)"
head -c $((428032 + 16 * 1188)) /dev/zero > client/TileData.mul
head -c $(((16384 + 512) * 2)) /dev/zero > client/RadarCol.mul
"$cli" compile p.qnl --originals client --out out --empty-verdata > /dev/null 2> err.txt || fail "compile: $(cat err.txt)"
grep -qF 'land tile "New Land Tile" and land tile "Grass" both write item 256 (0x100) (tiledata); the later, land tile "Grass", wins' \
  err.txt || fail "compile warning: $(cat err.txt)"
# Two files of one import that give one number are named too.
cp robe.bmp robe00400.bmp
cp robe.bmp sword00400.bmp
"$cli" import-gear p.qnl robe00400.bmp sword00400.bmp > /dev/null 2> err.txt || fail "import-gear of one number twice"
grep -qF 'warning: item 400 (0x190) (art, tiledata) is also used by gear' err.txt || fail "batch warning: $(cat err.txt)"
# merge names the numbers the imported objects share.
"$cli" merge p.qnl p.qnl --all > /dev/null 2> err.txt || fail "merge"
grep -qF 'warning: item 256 (0x100) (art, tiledata) is also used by land tile "Grass"' err.txt ||
  fail "merge warning: $(cat err.txt)"
echo "refusals: ok"
