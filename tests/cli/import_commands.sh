#!/usr/bin/env bash
# quarnel-cli import-tiles, import-art, import-gumps and import-gear on real
# picture files, checked through the tree and a compile.
source "$(dirname "$0")/lib.sh"

cd "$work" || exit 1
cp "$images/bmp8.bmp" 9.bmp
cp "$images/bmp24.bmp" 10.bmp
cp "$images/bmp24.bmp" 1AB.bmp
cp "$images/bmp24.bmp" robe00200.bmp
cp "$images/rgb8.png" robe01234.png
cp "$images/colours.gif" 2a.gif
cp "$images/grey.jpg" 33.jpg
"$cli" new p.qnl || fail "new"

"$cli" import-tiles p.qnl --start 0x100 --dupelist --script 'TYPE=t_normal' --radar ff8000 --name 'Grass' \
  --preset floor 9.bmp 10.bmp 1AB.bmp > out.txt || fail "import-tiles"
# The numbers as they were typed.
grep -qx 'created 3 land tiles, numbers 0x100 to 0x102; the next start number is 0x103' out.txt ||
  fail "import-tiles summary: $(cat out.txt)"
"$cli" import-art p.qnl --numbers hex 1AB.bmp 2a.gif > out.txt || fail "import-art"
grep -qx 'created 2 art entries: 0x1AB (1AB.bmp), 0x2A (2a.gif)' out.txt || fail "import-art summary: $(cat out.txt)"
"$cli" import-gumps p.qnl --start 5 9.bmp robe01234.png 33.jpg > out.txt || fail "import-gumps"
grep -qx 'created 3 gump entries, numbers 5 to 7; the next start number is 8' out.txt ||
  fail "import-gumps summary: $(cat out.txt)"
# PNG, GIF and JPEG pictures are read as such: none is empty.
"$cli" import-gear p.qnl robe00200.bmp robe01234.png > out.txt 2> err.txt || fail "import-gear: $(cat err.txt)"
grep -qx 'created 2 gear items: 200 (robe00200.bmp), 1234 (robe01234.png)' out.txt ||
  fail "import-gear summary: $(cat out.txt)"
[ ! -s err.txt ] || fail "import-gear warned: $(cat err.txt)"

# The tiledata options give every imported record its fields; wearable gear
# without a layer is a warning.
"$cli" new fields.qnl > /dev/null || fail "new fields.qnl"
"$cli" import-gear fields.qnl --preset wearable --layer torso --weight 4 robe00200.bmp > /dev/null 2> err.txt ||
  fail "import-gear with fields: $(cat err.txt)"
[ ! -s err.txt ] || fail "import-gear with a layer warned: $(cat err.txt)"
"$cli" show fields.qnl --id 200 > show.txt || fail "show"
for line in 'weight: 4' 'quality/layer: 22-Torso' 'flags: 00404002 (Weapon,Article A,Wearable)'; do
  grep -qxF "$line" show.txt || fail "imported gear lacks '$line': $(cat show.txt)"
done
"$cli" import-gear fields.qnl --flag Wearable robe01234.png > /dev/null 2> err.txt || fail "import-gear --flag"
grep -q 'gear 0x4D2 is flagged Wearable but has no layer' err.txt || fail "no layer warning: $(cat err.txt)"
"$cli" import-tiles fields.qnl --start 0x300 --flag wet --flag 'No Shoot' 9.bmp > /dev/null || fail "import-tiles --flag"
"$cli" show fields.qnl --id 0x300 | grep -qxF 'flags: 00002080 (Wet,No Shoot)' || fail "import-tiles flags"

"$cli" tree --full p.qnl > tree.txt || fail "tree"
for line in '      00256, Grass' '      00258, Grass' '      00200, ' '      01234, ' '          Block:427(1AB)' \
  '          Block:5(5)' '          Block:6(6)'; do
  grep -qxF "$line" tree.txt || fail "tree lacks '$line'"
done

# A compile shows the scripts, the shared tiledata and the radar colour.
mkdir client
head -c $((428032 + 64 * 1188)) /dev/zero > client/TileData.mul
head -c $(((16384 + 64 * 32) * 2)) /dev/zero > client/RadarCol.mul
head -c 4 /dev/zero > client/Verdata.mul
# The client's record of item 200, which the imported robe never edited.
robe_record=$((428032 + 6 * 1188 + 4 + 8 * 37))
printf 'client robe' | dd of=client/TileData.mul bs=1 seek=$((robe_record + 17)) conv=notrunc status=none
printf '\x02' | dd of=client/TileData.mul bs=1 seek=$((robe_record + 5)) conv=notrunc status=none
"$cli" compile p.qnl --originals client --out out > /dev/null 2>&1 || fail "compile"
# The GIF art, the PNG and JPEG gumps and the PNG gear art hold pictures.
"$cli" ls verdata --originals out | cut -f1,2,4 > entries.txt || fail "ls verdata"
for e in "4 42" "12 6" "12 7" "4 1234"; do
  length="$(grep "^$(echo "$e" | tr ' ' '\t')	" entries.txt | cut -f3)"
  [ "${length:-0}" -gt 0 ] || fail "entry $e is empty: $(cat entries.txt)"
done
cmp -s <(dd if=client/TileData.mul bs=1 skip=$robe_record count=37 status=none) \
  <(dd if=out/Tiledata.mul bs=1 skip=$robe_record count=37 status=none) ||
  fail "the imported gear wiped the client's record of item 200"
tr -d '\r' < out/Verdata.scp > scp.txt
grep -A2 -x '\[ITEMDEF 00100\]' scp.txt | tr '\n' '|' | grep -qF '[ITEMDEF 00100]|TYPE=t_normal|DUPELIST=00101,00102|' ||
  fail "first tile's script"
grep -A1 -x '\[ITEMDEF 00102\]' scp.txt | grep -qx 'DUPEITEM=00100' || fail "dupe item line"
grep -qx '\[ITEMDEF 004D2\]' scp.txt || fail "gear script"
# ff8000 as a 16-bit colour is 7E00, for items 0x100 to 0x102.
[ "$(od -A n -t x2 -j $(((0x4000 + 0x100) * 2)) -N 6 out/RadarCol.Mul | tr -s ' ')" = ' 7e00 7e00 7e00' ] ||
  fail "radar colours"

# Scripts typed with bare line feeds reach Verdata.scp with CR LF, whichever
# command stored them.
"$cli" new q.qnl || fail "new q"
"$cli" import-tiles q.qnl --start 0x10 --script $'TYPE=t_normal\nWEIGHT=1' 9.bmp > /dev/null || fail "import-tiles q"
"$cli" add gear q.qnl --id 0x20 --script $'[ITEMDEF 020]\nTYPE=t_clothing' > /dev/null || fail "add gear q"
"$cli" compile q.qnl --originals client --out outq > /dev/null 2>&1 || fail "compile q"
[ "$(grep -c $'\r$' outq/Verdata.scp)" = "$(wc -l < outq/Verdata.scp)" ] || fail "Verdata.scp mixes line ends"
grep -q 'WEIGHT=1' outq/Verdata.scp || fail "the imported script is missing"

# Failures leave the project as it was, and say what is wrong with a name.
mkdir folder.bmp
mkfifo pipe.bmp
cp p.qnl before.qnl
for case in 'missing.bmp|no such file' 'folder.bmp|is a folder' 'pipe.bmp|is a pipe'; do
  name="${case%%|*}"
  if "$cli" import-art p.qnl --start 1 9.bmp "$name" > /dev/null 2> err.txt; then fail "import of $name succeeded"; fi
  grep -qF "$name: ${case#*|}" err.txt || fail "message for $name: $(cat err.txt)"
  cmp -s p.qnl before.qnl || fail "import of $name changed the project"
done
while IFS='|' read -r what args; do
  # shellcheck disable=SC2086
  if "$cli" $args > /dev/null 2> err.txt; then fail "$what succeeded"; fi
  [ -s err.txt ] || fail "$what printed no message"
  cmp -s p.qnl before.qnl || fail "$what changed the project"
done <<'CASES'
missing picture|import-tiles p.qnl --start 1 missing.bmp
no start number|import-tiles p.qnl 9.bmp
flags and preset|import-tiles p.qnl --start 1 --flags 40 --preset wall 9.bmp
unknown preset|import-tiles p.qnl --start 1 --preset roof 9.bmp
wearable land tiles|import-tiles p.qnl --start 1 --preset wearable 9.bmp
unknown flag|import-tiles p.qnl --start 1 --flag shiny 9.bmp
weight beyond a byte|import-gear p.qnl --weight 256 robe00200.bmp
bad colour|import-tiles p.qnl --start 1 --color red 9.bmp
start and numbers|import-art p.qnl --start 1 --numbers hex 9.bmp
neither start nor numbers|import-gumps p.qnl 9.bmp
bad numbers|import-art p.qnl --numbers octal 9.bmp
art number too big|import-art p.qnl --start 0x10000 9.bmp
gumps run past 0xFFFF|import-gumps p.qnl --start 0xFFFF 9.bmp 10.bmp
tiles run past 0x3FFF|import-tiles p.qnl --start 0x3FFF 9.bmp 10.bmp
start at the largest int|import-art p.qnl --start 0x7FFFFFFF 9.bmp 10.bmp
start given twice|import-art p.qnl --start 1 --start 2 9.bmp
no pictures|import-gear p.qnl
not a project|import-gear 9.bmp 10.bmp
CASES
exit 0
