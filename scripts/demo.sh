#!/usr/bin/env bash
# Installs what is needed, builds, and runs the main job on demo data: a small
# client folder made here (pictures, tables, animations, art, gumps, multis
# and sounds of our own, nothing copied from a client), a project with an
# item of every kind and patch entries made by the batch imports, a compile
# of that project into patch files and scripts and into copies of the
# client's own files (--client-files), and the art of the client and of those
# copies extracted as PNG files.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build="${QUARNEL_BUILD_DIR:-$root/build}"
cli="$build/src/quarnel-cli"
demo="${QUARNEL_DEMO_DIR:-$build/demo}"
rm -rf "$demo"
mkdir -p "$demo/client" "$demo/pictures" "$demo/out"

# ---------------------------------------------------------------- binary helpers

# Little-endian words (printf -v everywhere: no subshell per byte).
le16() {
  local v lo hi
  for v in "$@"; do
    printf -v lo '%02x' $((v & 255))
    printf -v hi '%02x' $(((v >> 8) & 255))
    printf "\\x$lo\\x$hi"
  done
}
le32() { local v; for v in "$@"; do le16 $((v & 0xFFFF)) $(((v >> 16) & 0xFFFF)); done; }

# bmp FILE WIDTH HEIGHT R G B [CANVAS_W CANVAS_H LEFT TOP]: a 24-bit BMP of
# an ellipse in the colour, shaded from left to right, on black (the
# see-through colour of item art); with a canvas, the ellipse lies at LEFT,
# TOP on a black picture of that size (a paper-doll gump on the body).
bmp() {
  local file=$1 w=$2 h=$3 r=$4 g=$5 b=$6 cw=${7:-$2} ch=${8:-$3} left=${9:-0} top=${10:-0} x y dx dy pad row pixel
  pad=$(((4 - (cw * 3) % 4) % 4))
  {
    printf 'BM'
    le32 $((54 + (cw * 3 + pad) * ch)) 0 54 40 "$cw" "$ch"
    le16 1 24
    le32 0 $(((cw * 3 + pad) * ch)) 2835 2835 0 0
    for ((y = ch - 1 - top; y >= -top; y--)); do
      row=""
      for ((x = -left; x < cw - left; x++)); do
        dx=$((2 * x - w + 1)) dy=$((2 * y - h + 1))
        if ((x >= 0 && y >= 0 && x < w && y < h && dx * dx * h * h + dy * dy * w * w <= w * w * h * h)); then
          printf -v pixel '\\x%02x\\x%02x\\x%02x' $((b * (w + x) / (2 * w))) $((g * (w + x) / (2 * w))) \
            $((r * (w + x) / (2 * w)))
          row+=$pixel
        else
          row+='\x00\x00\x00'
        fi
      done
      for ((x = 0; x < pad; x++)); do row+='\x00'; done
      printf "$row"
    done
  } > "$file"
}

# anim_entry COLOUR: an animation entry of two 20 x 30 frames, each row one
# run of palette index COLOUR (and COLOUR + 1 in the second frame).
anim_entry() {
  local colour=$1 i k y byte
  for ((i = 0; i < 256; i++)); do le16 $(((i / 8) << 10 | (31 - i / 8) << 5 | (i % 32))); done
  le32 2 12 $((12 + 8 + 30 * 24 + 4))
  for ((k = 0; k < 2; k++)); do
    le16 10 0 20 30
    for ((y = 0; y < 30; y++)); do
      # run header: length 20, x offset -10, y offset y - 30 (10 bits each)
      le32 $(((-10 & 0x3FF) << 22 | ((y - 30) & 0x3FF) << 12 | 20))
      printf -v byte '\\x%02x' $((colour + k))
      printf "$byte%.0s" {1..20}
    done
    le32 $((0x7FFF7FFF))
  done
}

# box FILE WIDTH HEIGHT R G B: a 24-bit BMP of a block in the colour, its
# border a third as bright and a cross bar across its middle.
box() {
  local file=$1 w=$2 h=$3 r=$4 g=$5 b=$6 x y pad row pixel edge light
  pad=$(((4 - (w * 3) % 4) % 4))
  printf -v light '\\x%02x\\x%02x\\x%02x' "$b" "$g" "$r"
  printf -v edge '\\x%02x\\x%02x\\x%02x' $((b / 3)) $((g / 3)) $((r / 3))
  {
    printf 'BM'
    le32 $((54 + (w * 3 + pad) * h)) 0 54 40 "$w" "$h"
    le16 1 24
    le32 0 $(((w * 3 + pad) * h)) 2835 2835 0 0
    for ((y = h - 1; y >= 0; y--)); do
      row=""
      for ((x = 0; x < w; x++)); do
        if ((x < 2 || y < 2 || x >= w - 2 || y >= h - 2 || (y >= h / 2 - 1 && y <= h / 2))); then
          row+=$edge
        else
          row+=$light
        fi
      done
      for ((x = 0; x < pad; x++)); do row+='\x00'; done
      printf "$row"
    done
  } > "$file"
}

# land_tile R G B: a land tile as Art.mul holds it: no header, 44 rows of
# colour words widening by two pixels from 2 to 44 and narrowing back (1012
# words), in 5-bit channels R G B, a checker of darker squares along the
# diamond's edges.
land_tile() {
  local r=$1 g=$2 b=$3 y i x width dark out="" lo hi word
  for ((y = 0; y < 44; y++)); do
    width=$((y < 22 ? 2 * (y + 1) : 2 * (44 - y)))
    for ((i = 0; i < width; i++)); do
      x=$((22 - width / 2 + i))
      dark=$((((x + y - 21) / 11 + (x - y + 22) / 11) % 2 ? 6 : 0))
      word=$(((r > dark ? r - dark : 1) << 10 | (g > dark ? g - dark : 1) << 5 | (b > dark ? b - dark : 1)))
      printf -v lo '%02x' $((word & 255))
      printf -v hi '%02x' $((word >> 8))
      out+="\\x$lo\\x$hi"
    done
  done
  printf "$out"
}

# sound_entry NAME PERIOD: a Sound.mul entry: the 40-byte header (the name in
# its first 32 bytes), then a quarter of a second of 16-bit mono samples at
# 22050 Hz, a square wave of PERIOD samples fading out.
sound_entry() {
  local name=$1 period=$2 i level out="" word
  printf '%s' "$name" | head -c 31
  head -c $((40 - ${#name})) /dev/zero
  for ((i = 0; i < 5512; i++)); do
    level=$((12000 * (5512 - i) / 5512))
    word=$(((i / (period / 2)) % 2 ? level : (65536 - level) & 0xFFFF))
    printf -v word '\\x%02x\\x%02x' $((word & 255)) $((word >> 8))
    out+=$word
  done
  printf "$out"
}

# blank_index FILE RECORDS: an index of absent records (offset -1).
blank_index() { head -c $(($2 * 12)) /dev/zero | tr '\0' '\377' > "$1"; }

echo "== A demo client folder"
# Tiledata: the land part (16384 records) and 64 item groups of 32 records
# (items 0 to 2047); radar colours for the land tiles and those items; an
# empty patch file; animations of high body 5 (entries 550 to 659), low body
# 210 (22650 to 22714) and people body 400 (35000 to 35174), a few actions
# each.
head -c $((428032 + 64 * 1188)) /dev/zero > "$demo/client/TileData.mul"
head -c $(((16384 + 64 * 32) * 2)) /dev/zero > "$demo/client/RadarCol.mul"
head -c 4 /dev/zero > "$demo/client/Verdata.mul"
entry_bytes=$(anim_entry 1 | wc -c)
head -c $((35175 * 12)) /dev/zero | tr '\0' '\377' > "$demo/client/Anim.idx"
: > "$demo/client/Anim.mul"
position=0
for entry in 550 555 560 570 22650 22655 22660 35000 35005 35010; do
  anim_entry $((entry % 200 + 16)) >> "$demo/client/Anim.mul"
  le32 "$position" "$entry_bytes" 0 | dd of="$demo/client/Anim.idx" bs=12 seek="$entry" conv=notrunc status=none
  position=$((position + entry_bytes))
done

# The indexes hold as many records as the project below needs, so that its
# entries fit (the compile would warn about one beyond them): art for land
# tiles 0 to 16383 and items 0 to 0x1FFF, gumps 0 to 0xFFFF, multis 0 to
# 0x1FFF, sounds 0 to 0xFFF.
blank_index "$demo/client/ArtIdx.mul" $((16384 + 0x2000))
blank_index "$demo/client/GumpIdx.mul" $((0x10000))
blank_index "$demo/client/Multi.idx" $((0x2000))
blank_index "$demo/client/SoundIdx.mul" $((0x1000))
: > "$demo/client/GumpArt.mul"
: > "$demo/client/Multi.mul"
# Land tiles 0 to 3: grass, sand, water and stone.
: > "$demo/client/Art.mul"
n=0
for colour in "6 20 6" "26 22 12" "4 10 24" "16 16 16"; do
  # shellcheck disable=SC2086
  land_tile $colour >> "$demo/client/Art.mul"
  le32 $((n * 2024)) 2024 0 | dd of="$demo/client/ArtIdx.mul" bs=12 seek="$n" conv=notrunc status=none
  n=$((n + 1))
done
# Sounds 0 and 1: a low and a high beep.
: > "$demo/client/Sound.mul"
position=0
n=0
for sound in "low beep 100" "high beep 40"; do
  sound_entry "${sound% *}" "${sound##* }" >> "$demo/client/Sound.mul"
  le32 "$position" $((40 + 5512 * 2)) $((n + 1)) | dd of="$demo/client/SoundIdx.mul" bs=12 seek="$n" conv=notrunc \
    status=none
  position=$((position + 40 + 5512 * 2))
  n=$((n + 1))
done
# The client's items, gumps and a multi, from pictures made here, encoded by
# quarnel-cli itself: a project of them compiled with --client-files writes
# the client's pairs with its entries appended, and these copies become the
# client's own. Items 100 (a wall), 1701 (a door) and 3026 (a sign) are the
# tower's components below; 3701 is a backpack.
c="$demo/client-pictures"
mkdir -p "$c"
box "$c/100.bmp" 44 64 150 150 160
box "$c/1701.bmp" 32 60 150 90 40
box "$c/3026.bmp" 30 22 220 190 90
bmp "$c/3701.bmp" 30 30 170 110 50
bmp "$c/1.bmp" 120 90 60 120 200
box "$c/2.bmp" 100 60 200 170 120
printf 'hut\r\nexported\r\ncomponents\r\n4\r\n' > "$c/Hut.txt"
printf '%s\r\n' '100 0 0 0 1' '100 1 0 0 1' '1701 0 1 0 1' '3026 1 1 0 1' >> "$c/Hut.txt"
made="$demo/client-made"
"$cli" new "$c/client.qnl"
"$cli" import-art "$c/client.qnl" --numbers decimal "$c/100.bmp" "$c/1701.bmp" "$c/3026.bmp" "$c/3701.bmp"
"$cli" import-gumps "$c/client.qnl" --numbers decimal "$c/1.bmp" "$c/2.bmp"
"$cli" add multi "$c/client.qnl" --id 0 --components "$c/Hut.txt" --auto
"$cli" compile "$c/client.qnl" --originals "$demo/client" --out "$made" --client-files > /dev/null 2> "$c/steps.txt" ||
  { cat "$c/steps.txt" >&2; exit 1; }
for name in Art.mul ArtIdx.mul GumpArt.mul GumpIdx.mul Multi.mul Multi.idx; do mv "$made/$name" "$demo/client/"; done
rm -rf "$made"
ls -l "$demo/client"
echo
echo "The client's art (item numbers), gumps, multis and sounds:"
for kind in art gump multi sound; do
  echo "  $kind: $("$cli" ls "$kind" --originals "$demo/client" | cut -f1 | tr '\n' ' ')"
done

echo
echo "== Pictures"
p="$demo/pictures"
bmp "$p/tile.bmp" 44 44 60 160 60
bmp "$p/robe.bmp" 30 44 140 40 160
bmp "$p/robe_male.bmp" 66 116 140 40 160 180 260 57 46
bmp "$p/robe_female.bmp" 60 110 160 60 180 180 260 60 48
bmp "$p/cloak.bmp" 30 40 40 60 160
bmp "$p/dragon.bmp" 40 30 200 60 30
bmp "$p/rat.bmp" 24 16 120 100 80
for n in 1 2 3; do bmp "$p/sand$n.bmp" 44 44 $((180 + n * 20)) 170 90; done
bmp "$p/1F40.bmp" 20 36 220 200 60
bmp "$p/60300.bmp" 80 60 90 90 200
bmp "$p/sash01235.bmp" 26 26 200 40 40
printf 'tower\r\nexported\r\ncomponents\r\n6\r\n' > "$p/Tower.txt"
printf '%s\r\n' '100 0 0 0 1' '100 1 0 0 1' '100 0 1 0 1' '100 1 1 0 1' '1701 0 2 0 1' '3026 2 2 0 1' >> "$p/Tower.txt"
ls "$p"

echo
echo "== A project with an item of every kind"
q="$demo/demo.qnl"
"$cli" new "$q"
"$cli" add landtile "$q" --id 0x0400 --name "Green Grass" --art "$p/tile.bmp" --radar 3CA03C --preset floor \
  --script $'[ITEMDEF 00400]\nTYPE=t_normal'
"$cli" add gear "$q" --id 0x0500 --gump 50100 --name "Purple Robe" --art "$p/robe.bmp" --male "$p/robe_male.bmp" \
  --female "$p/robe_female.bmp" --preset wearable --layer torso --weight 3 \
  --script $'[ITEMDEF 00500]\nTYPE=t_clothing\nLAYER=22'
"$cli" add gearanim "$q" --id 0x0501 --gump 50400 --name "Winter Cloak" --art "$p/cloak.bmp" \
  --male "$p/robe_male.bmp" --anims-from "$demo/client" --preset wearable --layer back --weight 4 \
  --script $'[ITEMDEF 00501]\nTYPE=t_clothing\nLAYER=20'
"$cli" add critterhigh "$q" --id 0x0600 --critter 5 --name "Red Dragon" --art "$p/dragon.bmp" \
  --npc-script $'[CHARDEF 05]\nNAME=Red Dragon' --anims-from "$demo/client"
"$cli" add critterlow "$q" --id 0x0601 --critter 210 --name "Giant Rat" --art "$p/rat.bmp" \
  --npc-script $'[CHARDEF 0d2]\nNAME=Giant Rat' --anims-from "$demo/client"
"$cli" add multi "$q" --id 0x12 --components "$p/Tower.txt" --auto --generate
"$cli" import-tiles "$q" --start 0x410 --dupelist --name "Sand" --preset floor --color C8AA5A \
  --script 'TYPE=t_normal' "$p/sand1.bmp" "$p/sand2.bmp" "$p/sand3.bmp"
"$cli" import-art "$q" --numbers hex "$p/1F40.bmp"
"$cli" import-gumps "$q" --numbers decimal "$p/60300.bmp"
"$cli" import-gear "$q" "$p/sash01235.bmp"
"$cli" tree "$q"

echo
echo "== Check the project against the client (writes nothing; status 2: warnings)"
checked=0
"$cli" check "$q" --originals "$demo/client" --client-files || checked=$?
[ "$checked" -le 2 ] || exit 1

echo
echo "== Compile, with copies of the client's own files (--client-files)"
# The step line shows only on a terminal; a file gets the warnings alone.
"$cli" compile "$q" --originals "$demo/client" --out "$demo/out" --client-files 2> "$demo/warnings.txt" ||
  { cat "$demo/warnings.txt" >&2; exit 1; }
cat "$demo/warnings.txt"
echo
ls -l "$demo/out"
echo
echo "== The patch entries written (file, block, position, size, extra)"
"$cli" ls verdata --originals "$demo/out"
echo
echo "== Verdata.scp"
tr -d '\r' < "$demo/out/Verdata.scp"
echo

echo "== The art of the client and of its copy in out/ (ls art, extract art)"
echo "client: $("$cli" ls art --originals "$demo/client" | tr '\n' ' ')"
echo "copy:   $("$cli" ls art --originals "$demo/out" | tr '\n' ' ')"
"$cli" extract art --originals "$demo/client" --out "$demo/extract/client"
"$cli" extract art --originals "$demo/out" --out "$demo/extract/copy"
"$cli" extract gump --originals "$demo/out" --out "$demo/extract/copy"
echo
echo "The demo's results, under $demo:"
echo "  client/          the demo client folder"
echo "  demo.qnl         the project"
echo "  out/             the compile: Verdata.mul, Tiledata.mul, RadarCol.Mul, Verdata.scp, and the client's"
echo "                   Art, Anim, GumpArt and Multi pairs with the project's entries appended"
echo "  extract/client/  the client's item art as PNG files (Art/)"
echo "  extract/copy/    the copy's item art and gumps as PNG files (Art/, GumpArt/)"
echo "The PNG files are named by entry number, the numbers ls lists (extract --by-position names them by place)."
