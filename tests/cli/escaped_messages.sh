#!/usr/bin/env bash
# Messages that quote a name read from a project or a file name: the
# compile's warnings, the import's warnings, the files written and the
# failures print each control character escaped, and a byte that is no
# UTF-8 character (0x9B is CSI to a terminal reading 8-bit controls) as
# \xNN, so that what a command prints cannot clear the screen or retitle the
# window.
source "$(dirname "$0")/lib.sh"
cd "$work" || exit 1

esc=$'\e'
bel=$'\a'
csi=$'\x9b'
# A client whose tiledata holds items 0 to 31 only.
mkdir client
head -c $((428032 + 1188)) /dev/zero > client/TileData.mul
head -c $(((16384 + 32) * 2)) /dev/zero > client/RadarCol.mul
head -c 4 /dev/zero > client/Verdata.mul

project="p${esc}]0;title${bel}.qnl"
"$cli" new "$project" || fail "new"
"$cli" new src.qnl || fail "new source"
# Beyond the client's tiledata: the compile warns, naming the tile.
"$cli" add landtile "$project" --id 0x100 --name "${esc}[2Jfar" > /dev/null || fail "add landtile"
"$cli" add gear src.qnl --id 5 --name gear > /dev/null || fail "add gear"
# Not a BMP: the import warns, naming the file.
picture="robe${esc}[2J${csi}01234.bmp"
printf 'not a picture' > "$picture"
out="out${esc}[2J${csi}"
{
  "$cli" import-gear "$project" "$picture" || fail "import-gear"
  "$cli" compile "$project" --originals client --out "$out" || fail "compile"
  "$cli" runuo "$project" --out "$out" || fail "runuo"
  "$cli" bodytable "$project" --out "$out" || fail "bodytable"
  "$cli" merge "$project" src.qnl --all || fail "merge"
  "$cli" tree "missing${esc}[2J${csi}.qnl" && fail "tree of a missing file"
  "$cli" compile "$project" --originals "client${esc}[2J" --out "$out" && fail "compile from a missing folder"
} > printed.txt 2>&1

# Printable ASCII and line breaks only.
if LC_ALL=C grep -q '[^[:print:]]' <(tr -d '\n' < printed.txt); then
  fail "raw control characters printed: $(od -c printed.txt | head -20)"
fi
while IFS= read -r expected; do
  grep -qF -- "$expected" printed.txt || fail "not printed: $expected; printed: $(cat printed.txt)"
done <<'LINES'
warning: land tile "\x1B[2Jfar": tiledata item 256 (0x100) is beyond the client's Tiledata.mul
quarnel-cli: warning: robe\x1B[2J\x9B01234.bmp
wrote out\x1B[2J\x9B/Verdata.mul
wrote out\x1B[2J\x9B/MultiQN.cs
wrote out\x1B[2J\x9B/CopieAtEndOf_body.def
into p\x1B]0;title\x07.qnl
quarnel-cli: missing\x1B[2J\x9B.qnl
client\x1B[2J
LINES
echo "escaped messages: ok"
