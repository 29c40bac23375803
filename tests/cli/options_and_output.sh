#!/usr/bin/env bash
# Options that conflict or repeat, numbers out of range, and names holding
# terminal escape sequences: every command refuses the first two with a
# message naming the problem, and prints the names escaped.
source "$(dirname "$0")/lib.sh"
cd "$work" || exit 1

esc=$'\e'
bel=$'\a'
"$cli" new p.qnl || fail "new"
"$cli" new src.qnl || fail "new source"
"$cli" add multi src.qnl --name "${esc}[31mred" --id 1 > add.txt || fail "add multi"
"$cli" add gear src.qnl --name "${esc}]0;title${bel}" --id 2 >> add.txt || fail "add gear"
# One hue, named with an escape sequence: header, 32 colour words, start,
# end and a 20-byte name, then the seven other hues of the group left empty.
{
  printf '\x00\x00\x00\x00'
  for _ in $(seq 32); do printf '\x21\x04'; done
  printf '\x01\x00\x02\x00'
  printf '\e[2Jhue' | head -c 20
  head -c $((20 - 7)) /dev/zero
  head -c $((7 * 88)) /dev/zero
} > hues.mul
"$cli" hue-load src.qnl hues.mul > /dev/null || fail "hue-load"

# Nothing any command prints from the project holds a control character.
{
  cat add.txt
  "$cli" tree src.qnl --full
  "$cli" merge p.qnl src.qnl --list
  "$cli" hue-list src.qnl
  "$cli" hue-edit src.qnl 0 --start 3
} > printed.txt || fail "printing commands"
if LC_ALL=C grep -q '[[:cntrl:]]' <(tr -d '\n\t' < printed.txt); then
  fail "control characters printed: $(od -c printed.txt | head)"
fi
grep -qF '\x1B[31mred' printed.txt || fail "escaped multi name: $(cat printed.txt)"
grep -qF '\x1B]0;title\x07' printed.txt || fail "escaped gear name"
grep -qF '\x1B[2Jhue' printed.txt || fail "escaped hue name"
[ "$(grep -c 'x1B\[31mred' <("$cli" merge p.qnl src.qnl --list))" = 1 ] || fail "merge --list row"

# Refused before anything is read or written: status 1, the message on
# stderr, the project as it was.
cp p.qnl before.qnl
mkdir client out
while IFS='|' read -r args message; do
  # shellcheck disable=SC2086
  if "$cli" $args > out.txt 2> err.txt; then fail "accepted: $args"; fi
  [ ! -s out.txt ] || fail "output on stdout: $args"
  grep -qF -- "$message" err.txt || fail "$args: message $(cat err.txt)"
  cmp -s p.qnl before.qnl || fail "project changed by: $args"
done <<'CASES'
merge p.qnl src.qnl --list --all|--list and --all exclude each other
merge p.qnl src.qnl --all --rows 1|--all and --rows exclude each other
merge p.qnl src.qnl --rows 0 --rows 1|--rows is given twice
runuo p.qnl --out out --out client|--out is given twice
extract art --originals client --out=|--out needs a value, not an empty text
tree p.qnl --full --full|--full is given twice
version p.qnl --assign abc|--assign takes a version from 0 to 2147483647, not "abc"
version p.qnl --assign -5|--assign takes a version
version p.qnl --max 1x|--max takes a version
version p.qnl --change 1 -2|--change takes a version from -1
version p.qnl --assign 1 --max 2|--assign and --max exclude each other
add gear p.qnl --id 0x10000|--id takes an item number from 0 to 0xFFFF
add landtile p.qnl --id 0x4000|--id takes a land tile number from 0 to 0x3FFF
add gear p.qnl --id 1 --gump 55536|--gump takes a gear gump number from 50000 to 55535
add gearanim p.qnl --id 1 --gump 50399|--gump takes an animated gear gump number from 50400
add critterhigh p.qnl --id 1 --critter 200|--critter takes a high creature body from 0 to 199
add critterlow p.qnl --id 1 --critter 199|--critter takes a low creature body from 200 to 399
add gear p.qnl --art=|--art needs a value
CASES
"$cli" add gear p.qnl --id ' 5' 2> err.txt && fail "an item number with a blank was accepted"
grep -qF -- '--id takes an item number' err.txt || fail "blank number message: $(cat err.txt)"
cmp -s p.qnl before.qnl || fail "project changed by --id ' 5'"
echo "options and output: ok"
