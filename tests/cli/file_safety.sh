#!/usr/bin/env bash
# Files outside the happy path: named pipes, a full disk, links, existing
# files, long names, what killed runs leave behind, two commands on one
# project at once.
source "$(dirname "$0")/lib.sh"
# A hang fails the test instead of stalling it.
run() { timeout 20 "$cli" "$@"; }
# Status and message of a command that must fail.
fails_with() {
  local text="$1"; shift
  run "$@" > "$work/out.txt" 2> "$work/err.txt"; local status=$?
  [ $status = 1 ] || fail "$*: status $status, expected 1 ($(cat "$work/err.txt"))"
  grep -qF -- "$text" "$work/err.txt" || fail "$*: message \"$(cat "$work/err.txt")\" lacks \"$text\""
}
temporaries() { find "$1" -maxdepth 1 -name '.qn-*' \( -name '*.tmp' -o -name '*.dir' \) | wc -l; }

p="$work/p.qnl"
run new "$p" || fail "new"
run add gear "$p" --id 0x1F03 --art "$images/bmp8.bmp" > /dev/null || fail "add gear"
cp "$p" "$work/keep.qnl"

# Named pipes as a project, a client file and a picture: a message, no wait.
mkfifo "$work/pipe.qnl" "$work/pipe.bmp"
mkdir "$work/pipes" && mkfifo "$work/pipes/artidx.mul" && : > "$work/pipes/art.mul"
fails_with "not a regular file" tree "$work/pipe.qnl"
fails_with "not a regular file" ls art --originals "$work/pipes"
fails_with "not a regular file" add gear "$p" --id 0x1F04 --art "$work/pipe.bmp"
cmp -s "$p" "$work/keep.qnl" || fail "a failed add changed the project"

# An existing file is replaced only with --force.
fails_with "already exists; give --force" new "$p"
run new "$work/empty.qnl" || fail "new empty"
fails_with "already exists; give --force" save "$work/empty.qnl" "$p"
cmp -s "$p" "$work/keep.qnl" || fail "new or save replaced the project without --force"
run save "$work/empty.qnl" "$p" --force || fail "save --force"
cmp -s "$p" "$work/empty.qnl" || fail "save --force did not replace"
run new "$p" --force && [ "$(stat -c %s "$p")" = 589 ] || fail "new --force"
cp "$work/keep.qnl" "$p"

# Through a symbolic link the real file changes and the link stays; a hard
# link is broken by the save (the other name keeps the old project).
mkdir "$work/real" && cp "$p" "$work/real/proj.qnl"
ln -s real/proj.qnl "$work/link.qnl"
run add landtile "$work/link.qnl" --id 0x100 --art "$images/bmp24.bmp" > /dev/null || fail "add through a link"
[ -L "$work/link.qnl" ] || fail "the link was replaced by a file"
run tree "$work/real/proj.qnl" --full | grep -q '00256' || fail "the real project did not change"
[ "$(temporaries "$work")" = 0 ] && [ "$(temporaries "$work/real")" = 0 ] || fail "temporary files left"
ln "$work/real/proj.qnl" "$work/hard.qnl"
run add landtile "$work/hard.qnl" --id 0x101 --art "$images/bmp24.bmp" > /dev/null || fail "add through a hard link"
run tree "$work/hard.qnl" --full | grep -q '00257' || fail "the hard link's name did not change"
run tree "$work/real/proj.qnl" --full | grep -q '00257' && fail "the other name of a hard link changed"

# Names of 250 and 255 bytes.
for n in 246 251; do
  long="$work/$(head -c $n /dev/zero | tr '\0' a).qnl"
  run new "$long" || fail "new with a $((n + 4))-byte name"
  run add gear "$long" --id 0x1F03 --art "$images/bmp8.bmp" > /dev/null || fail "add to a $((n + 4))-byte name"
done

# What killed runs left: ours whose process is gone are removed, the rest
# stays.
sh -c 'exit 0' & dead=$!; wait $dead
deadhex=$(printf '%08x' $dead); livehex=$(printf '%08x' $$)
mkdir "$work/tables" "$work/out"
head -c $((428032 + 512 * 1188)) /dev/zero > "$work/tables/tiledata.mul"
head -c 65536 /dev/zero > "$work/tables/radarcol.mul"
touch "$work/.qn-$deadhex-00000001.tmp" "$work/.qn-$livehex-00000002.tmp" "$work/.p.qnl.$dead-0-123.tmp" \
  "$work/.qn-0000zz00-00000003.tmp" "$work/out/.qn-$deadhex-00000004.tmp"
mkdir -p "$work/out/.qn-$deadhex-00000005.dir/x" "$work/out/.quarnel-compile-$dead-0" "$work/out/.qn-$livehex-00000006.dir"
run add landtile "$p" --id 0x102 --art "$images/bmp24.bmp" > /dev/null || fail "add"
run compile "$p" --originals "$work/tables" --out "$work/out" --empty-verdata > /dev/null 2>&1 || fail "compile"
left="$(cd "$work" && ls -A . out | grep -E '^\.(qn|p\.qnl|quarnel)' | sort | tr '\n' ' ')"
expected="$(printf '%s\n' .qn-0000zz00-00000003.tmp .qn-$livehex-00000002.tmp .qn-$livehex-00000006.dir | sort | tr '\n' ' ')"
[ "$left" = "$expected" ] ||
  fail "after clean-up: $left"

# Two commands on one project at once: neither change is lost.
c="$work/c.qnl"
for round in 1 2 3 4 5 6 7 8 9 10; do
  run new "$c" --force || fail "new"
  run add gear "$c" --id 0x1F03 --art "$images/bmp8.bmp" > /dev/null & a=$!
  run add landtile "$c" --id 0x100 --art "$images/bmp24.bmp" > /dev/null & b=$!
  wait $a || fail "add gear failed (round $round)"
  wait $b || fail "add landtile failed (round $round)"
  run tree "$c" > "$work/tree.txt"
  grep -q 'Land Tile (1)' "$work/tree.txt" && grep -q 'Gear (1)' "$work/tree.txt" || fail "a change was lost (round $round)"
done
# A lock held elsewhere: the command waits for it, then gives up.
exec 9> "$work/.c.qnl.lock"
flock 9
(sleep 1; flock -u 9) &
run add gear "$c" --id 0x1F04 --art "$images/bmp8.bmp" > /dev/null || fail "add did not wait for the lock"
wait
exec 9> "$work/.c.qnl.lock" # the command removed the file it locked
flock 9
cp "$c" "$work/c-before.qnl"
fails_with "the project is in use." add gear "$c" --id 0x1F05 --art "$images/bmp8.bmp"
cmp -s "$c" "$work/c-before.qnl" || fail "a command changed a project in use"
exec 9>&-

# A full disk during extract: status 1, the file and the reason named, no
# half-written or temporary file. Art.mul: one item picture, taken from a
# compiled patch file, under 400 item records.
a="$work/art.qnl"
run new "$a" && run import-art "$a" --start 0x100 "$images/bmp24.bmp" > /dev/null || fail "import-art"
run compile "$a" --originals "$work/tables" --out "$work/artout" --empty-verdata > /dev/null 2>&1 || fail "compile art"
v="$work/artout/Verdata.mul"
[ "$(u32at "$v" 4)" = 4 ] || fail "the compiled entry is not art"
mkdir "$work/client"
dd if="$v" of="$work/client/Art.mul" bs=1 skip="$(u32at "$v" 12)" count="$(u32at "$v" 16)" 2>/dev/null
head -c $((16384 * 12)) /dev/zero | tr '\0' '\377' > "$work/client/ArtIdx.mul"
le32 0 "$(u32at "$v" 16)" 0 > "$work/record"
record="$(od -An -tx1 -v "$work/record" | tr -d ' \n' | sed 's/../\\x&/g')"
printf "$record%.0s" $(seq 400) >> "$work/client/ArtIdx.mul"
if [ "$(id -u)" = 0 ]; then ns=(unshare --mount); else ns=(unshare --user --map-root-user --mount); fi
mkdir "$work/small"
"${ns[@]}" bash -c '
  mount -t tmpfs -o size=64k tmpfs "$1" || exit 77
  "$2" extract art --originals "$3" --out "$1" > "$4/out.txt" 2> "$4/err.txt"; echo $? > "$4/status.txt"
  find "$1/Art" -name ".qn-*" | wc -l > "$4/temps.txt"
  for f in "$1"/Art/*.png; do tail -c 12 "$f" | od -An -c | tr -d " \n"; echo; done | sort -u > "$4/ends.txt"
' _ "$work/small" "$cli" "$work/client" "$work" 2> /dev/null
if [ $? = 77 ] || [ ! -f "$work/status.txt" ]; then
  echo "skip: a small file system cannot be mounted here; the full-disk case is not run"
else
  [ "$(cat "$work/status.txt")" = 1 ] || fail "full disk: status $(cat "$work/status.txt")"
  grep -q 'not enough space on the disk to write .*/Art/[0-9]*\.png' "$work/err.txt" ||
    fail "full disk: message $(cat "$work/err.txt")"
  [ ! -s "$work/out.txt" ] || fail "full disk: a summary was printed: $(cat "$work/out.txt")"
  [ "$(cat "$work/temps.txt")" = 0 ] || fail "full disk: temporary files left"
  [ "$(cat "$work/ends.txt")" = '\0\0\0\0IEND256B`202' ] || fail "full disk: a picture is incomplete"
fi
echo "file safety: ok"
