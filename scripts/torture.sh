#!/usr/bin/env bash
# Kills save, add and compile at random moments and checks after each kill
# that the project holds the old or the new complete file and the output
# folder the old or the new complete set (once the next command has
# completed the journal a kill between the final renames leaves); at the end, that one complete run of each clears what the killed
# ones left (temporary files, staging folders, lock files). Not part of CI.
#   scripts/torture.sh [ROUNDS]     (50 kills of each command by default)
# The binary is build/src/quarnel-cli, or $QUARNEL_CLI.
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
cli="${QUARNEL_CLI:-$root/build/src/quarnel-cli}"
rounds="${1:-50}"
images="$root/tests/data/images"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
problem() { echo "FAIL: $*"; failures=$((failures + 1)); }

le() { # VALUE BYTES: little-endian bytes
  local v=$1 n=$2 i out=""
  for ((i = 0; i < n; i++)); do out+="$(printf '\\x%02x' $(((v >> (8 * i)) & 255)))"; done
  printf '%b' "$out"
}
# A 24-bit BMP of noise, so that its item art is large.
noise_bmp() {
  local w=$1 h=$2 size=$(($1 * $2 * 3))
  { printf 'BM'; le $((54 + size)) 4; le 0 4; le 54 4; le 40 4; le "$w" 4; le "$h" 4; le 1 2; le 24 2
    le 0 4; le $size 4; le 2835 4; le 2835 4; le 0 4; le 0 4; head -c $size /dev/urandom; } > "$3"
}
now_ms() { date +%s%3N; }
# Milliseconds one complete run of the command takes.
duration() { local t=$(now_ms); "$@" > /dev/null 2>&1; echo $(($(now_ms) - t)); }
# Runs the command and kills it after a random part of about its duration.
run_and_kill() {
  local span=$1; shift
  "$@" > /dev/null 2>&1 &
  local pid=$!
  local wait_ms=$((RANDOM % (span * 12 / 10 + 1)))
  sleep "$(printf '%d.%03d' $((wait_ms / 1000)) $((wait_ms % 1000)))"
  kill -9 $pid 2> /dev/null
  wait $pid 2> /dev/null
  [ $? = 137 ] && killed=$((killed + 1))
}
same_as_one_of() { cmp -s "$1" "$2" || cmp -s "$1" "$3"; }
leftovers() { find "$@" -maxdepth 1 \( -name '.qn-*' -o -name '*.lock' \) | wc -l; }

echo "preparing projects..."
for i in $(seq 24); do noise_bmp 180 180 "$work/noise$i.bmp"; done
"$cli" new "$work/old.qnl" || exit 1
"$cli" import-art "$work/old.qnl" --start 0x4000 "$work"/noise*.bmp > /dev/null || exit 1
cp "$work/old.qnl" "$work/new.qnl"
"$cli" add gear "$work/new.qnl" --id 0x1F03 --art "$work/noise1.bmp" --male "$work/noise2.bmp" --gump 50000 > /dev/null || exit 1
mkdir "$work/tables"
head -c $((428032 + 512 * 1188)) /dev/zero > "$work/tables/tiledata.mul"
head -c 163768 /dev/zero > "$work/tables/radarcol.mul"
"$cli" compile "$work/old.qnl" --originals "$work/tables" --out "$work/out-old" --empty-verdata > /dev/null 2>&1 || exit 1
"$cli" compile "$work/new.qnl" --originals "$work/tables" --out "$work/out-new" --empty-verdata > /dev/null 2>&1 || exit 1
echo "project $(stat -c %s "$work/new.qnl") bytes, Verdata.mul $(stat -c %s "$work/out-new/Verdata.mul") bytes"

mkdir "$work/p" "$work/out"
p="$work/p/p.qnl"
most_left=0
note_leftovers() { local n; n=$(leftovers "$@"); [ "$n" -gt "$most_left" ] && most_left=$n; }

# save: OUT is the old project or the new one.
cp "$work/old.qnl" "$p"
span=$(duration "$cli" save "$work/new.qnl" "$p" --force)
killed=0
for ((r = 1; r <= rounds; r++)); do
  cp "$work/old.qnl" "$p"
  run_and_kill "$span" "$cli" save "$work/new.qnl" "$p" --force
  same_as_one_of "$p" "$work/old.qnl" "$work/new.qnl" || problem "save round $r: the project is neither old nor new"
  note_leftovers "$work/p"
done
echo "save: $rounds rounds (a run takes ${span} ms), $killed killed while running"

# add: the project is the old one or the old one plus the gear item.
span=$(duration sh -c "cp '$work/old.qnl' '$p' && '$cli' add gear '$p' --id 0x1F03 --art '$work/noise1.bmp' --male '$work/noise2.bmp' --gump 50000")
killed=0
for ((r = 1; r <= rounds; r++)); do
  cp "$work/old.qnl" "$p"
  run_and_kill "$span" "$cli" add gear "$p" --id 0x1F03 --art "$work/noise1.bmp" --male "$work/noise2.bmp" --gump 50000
  same_as_one_of "$p" "$work/old.qnl" "$work/new.qnl" || problem "add round $r: the project is neither old nor new"
  note_leftovers "$work/p"
done
echo "add: $rounds rounds (a run takes ${span} ms), $killed killed while running"

# compile: the four files are one set: after each kill, and after the next
# command that reads the folder has completed what the kill left (a journal
# of the final renames), they are all the old ones or all the new ones.
files="Tiledata.mul Verdata.mul Verdata.scp RadarCol.Mul"
which_set() {
  local f old=1 new=1
  for f in $files; do
    cmp -s "$work/out/$f" "$work/out-old/$f" || old=0
    cmp -s "$work/out/$f" "$work/out-new/$f" || new=0
  done
  if [ $old = 1 ]; then echo old; elif [ $new = 1 ]; then echo new; else echo mixed; fi
}
cp "$work"/out-old/* "$work/out/"
span=$(duration "$cli" compile "$work/new.qnl" --originals "$work/tables" --out "$work/out" --empty-verdata)
killed=0 mixed_after_kill=0 completed=0 olds=0 news=0
for ((r = 1; r <= rounds; r++)); do
  for f in $files; do cp "$work/out-old/$f" "$work/out/$f"; done
  run_and_kill "$span" "$cli" compile "$work/new.qnl" --originals "$work/tables" --out "$work/out" --empty-verdata
  for f in $files; do
    same_as_one_of "$work/out/$f" "$work/out-old/$f" "$work/out-new/$f" || problem "compile round $r: $f is neither old nor new"
  done
  [ "$(which_set)" = mixed ] && mixed_after_kill=$((mixed_after_kill + 1))
  note_leftovers "$work/out"
  # A command that reads the folder as a client folder completes the set.
  "$cli" ls radarcol --originals "$work/out" > /dev/null 2> "$work/ls-err.txt" ||
    problem "compile round $r: ls after the kill failed: $(cat "$work/ls-err.txt")"
  grep -q '^note: ' "$work/ls-err.txt" && completed=$((completed + 1))
  case "$(which_set)" in
    old) olds=$((olds + 1)) ;;
    new) news=$((news + 1)) ;;
    *) problem "compile round $r: the outputs are a mixed set after the next command" ;;
  esac
done
echo "compile: $rounds rounds (a run takes ${span} ms), $killed killed while running;" \
  "$mixed_after_kill left a mixed set, completed by the next command in $completed;" \
  "then $olds old sets, $news new sets"
echo "at most $most_left temporary or lock files were left by a kill at one time"

# One complete run of each clears what the kills left.
"$cli" save "$work/new.qnl" "$p" --force || problem "final save"
"$cli" add gear "$p" --id 0x1F04 --art "$work/noise3.bmp" > /dev/null || problem "final add"
"$cli" compile "$work/new.qnl" --originals "$work/tables" --out "$work/out" --empty-verdata > /dev/null 2>&1 ||
  problem "final compile"
for f in $files; do cmp -s "$work/out/$f" "$work/out-new/$f" || problem "final compile: $f differs"; done
left=$(leftovers "$work/p" "$work/out")
[ "$left" = 0 ] || problem "after complete runs $left temporary or lock files are left: $(ls -A "$work/p" "$work/out")"

if [ $failures = 0 ]; then echo "torture: ok"; else echo "torture: $failures failures"; exit 1; fi
