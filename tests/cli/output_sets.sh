#!/usr/bin/env bash
# How compile puts its four outputs in place: symbolic links among them are
# followed, the spelling of a name already in the folder is kept, and the set
# is replaced as a whole: a compile killed between two of its final renames
# leaves a journal that the next command writing or reading there completes.
source "$(dirname "$0")/lib.sh"
run() { timeout 20 "$cli" "$@"; }
files="Tiledata.mul Verdata.mul Verdata.scp RadarCol.Mul"

mkdir "$work/tables"
head -c $((428032 + 512 * 1188)) /dev/zero > "$work/tables/tiledata.mul"
head -c 65536 /dev/zero > "$work/tables/radarcol.mul"
p="$work/p.qnl"
run new "$p" > /dev/null || fail "new"
run add gear "$p" --id 0x1F03 --art "$images/bmp8.bmp" > /dev/null || fail "add gear"
compile() { run compile "$p" --originals "$work/tables" --out "$1" --empty-verdata > "$work/out.txt" 2> "$work/err.txt"; }
compile "$work/new" || fail "compile: $(cat "$work/err.txt")"
same_as_new() { cmp -s "$1" "$work/new/$2" || fail "$1 is not the new $2"; }
old_outputs() { mkdir -p "$1"; for f in $files; do echo "old $f" > "$1/$f"; done; }

# Links, as the issue found them: out/Verdata.mul -> ../client/verdata.mul.
# The file a link names gets the new content (in another folder too) and the
# link stays; a dangling link gets its missing file.
mkdir "$work/client" "$work/out"
echo "client patch file" > "$work/client/verdata.mul"
echo "client table" > "$work/out/tiledata-real.mul"
ln -s ../client/verdata.mul "$work/out/Verdata.mul"
ln -s tiledata-real.mul "$work/out/Tiledata.mul"
ln -s ../client/verdata.scp "$work/out/Verdata.scp"
ln -s radarcol-missing.mul "$work/out/RadarCol.Mul"
compile "$work/out" || fail "compile through links: $(cat "$work/err.txt")"
for f in $files; do [ -L "$work/out/$f" ] || fail "$f is no longer a link"; done
same_as_new "$work/client/verdata.mul" Verdata.mul
same_as_new "$work/out/tiledata-real.mul" Tiledata.mul
same_as_new "$work/client/verdata.scp" Verdata.scp
same_as_new "$work/out/radarcol-missing.mul" RadarCol.Mul
[ "$(ls -A "$work/client" | wc -l)" = 2 ] || fail "left in the client folder: $(ls -A "$work/client")"
[ "$(ls -A "$work/out" | wc -l)" = 6 ] || fail "left in the output folder: $(ls -A "$work/out")"

# A loop among the outputs: an error naming the file, nothing replaced.
for f in $files; do
  o="$work/loop-$f"
  old_outputs "$o"
  rm "$o/$f" && ln -s loop "$o/$f" && ln -s "$f" "$o/loop"
  if compile "$o"; then fail "a link loop at $f was accepted"; fi
  grep -qF "$o/$f" "$work/err.txt" || fail "the loop message does not name $f: $(cat "$work/err.txt")"
  for g in $files; do [ "$g" = "$f" ] || [ "$(cat "$o/$g")" = "old $g" ] || fail "$g was replaced beside a loop"; done
  [ "$(ls -A "$o" | wc -l)" = 5 ] || fail "left beside a loop: $(ls -A "$o")"
done

# Spellings: another one is replaced under its name and the summary says so;
# of two, the exact lower-case one, which clients prefer; two without it are
# refused.
mkdir "$work/upper" && echo old > "$work/upper/VERDATA.MUL"
compile "$work/upper" || fail "compile over VERDATA.MUL: $(cat "$work/err.txt")"
[ "$(ls "$work/upper" | tr '\n' ' ')" = "RadarCol.Mul Tiledata.mul VERDATA.MUL Verdata.scp " ] ||
  fail "over VERDATA.MUL: $(ls "$work/upper")"
same_as_new "$work/upper/VERDATA.MUL" Verdata.mul
grep -q "Verdata.mul replaced VERDATA.MUL under its name" "$work/out.txt" || fail "summary: $(cat "$work/out.txt")"
mkdir "$work/two" && echo old > "$work/two/VERDATA.MUL" && echo old > "$work/two/verdata.mul"
compile "$work/two" || fail "compile over two spellings: $(cat "$work/err.txt")"
same_as_new "$work/two/verdata.mul" Verdata.mul
[ "$(cat "$work/two/VERDATA.MUL")" = old ] || fail "VERDATA.MUL was replaced beside verdata.mul"
[ ! -e "$work/two/Verdata.mul" ] || fail "a third spelling was written"
grep -q "warning: .*also holds VERDATA.MUL" "$work/err.txt" || fail "no warning: $(cat "$work/err.txt")"
mkdir "$work/refused" && echo old > "$work/refused/VERDATA.MUL" && echo old > "$work/refused/Verdata.mul"
if compile "$work/refused"; then fail "two spellings without the lower-case one were accepted"; fi
grep -q "holds VERDATA.MUL and Verdata.mul" "$work/err.txt" || fail "message: $(cat "$work/err.txt")"
[ "$(ls -A "$work/refused" | wc -l)" = 2 ] || fail "written beside two spellings: $(ls -A "$work/refused")"

# A damaged journal is refused by every command that looks into the folder.
old_outputs "$work/damaged"
mkdir "$work/damaged/.qn-7ffffff0-00000001.dir"
echo "Verdata.mul" > "$work/damaged/.qn-7ffffff0-00000001.dir/Verdata.mul"
printf 'quarnel output journal 1\nVerdata.mul\t../escaped\ncheck 0000000000000000\n' > "$work/damaged/.qn-7ffffff0-00000001.jnl"
for command in "ls radarcol --originals $work/damaged" "compile $p --originals $work/tables --out $work/damaged --empty-verdata" \
  "ls radarcol --originals=$work/damaged" "save $p $work/damaged/copy.qnl"; do
  if run $command > /dev/null 2> "$work/err.txt"; then fail "$command followed a damaged journal"; fi
  grep -q "is not a journal of outputs .* not followed" "$work/err.txt" || fail "$command: $(cat "$work/err.txt")"
done
[ ! -e "$work/escaped" ] && [ -e "$work/damaged/.qn-7ffffff0-00000001.jnl" ] || fail "the damaged journal was followed"
for f in $files; do [ "$(cat "$work/damaged/$f")" = "old $f" ] || fail "$f changed beside a damaged journal"; done

# A compile killed between its final renames (just before the rename into
# Verdata.mul, after Tiledata.mul's) leaves a mixed set and its journal; the
# next command that writes or reads the folder completes it and says so.
# The kill is placed with strace, where the system lets it trace.
if ! strace -f -qq -o /dev/null true 2> /dev/null; then
  echo "skip: strace cannot run here; the killed compile is not run"
  echo "output sets: ok"
  exit 0
fi
# The leak checker of a sanitized build cannot run under a tracer; the
# traced runs go without it.
untraced_leaks="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
old_outputs "$work/k"
ASAN_OPTIONS="$untraced_leaks" strace -f -qq -e trace=rename,renameat,renameat2 -o "$work/trace.txt" \
  "$cli" compile "$p" --originals "$work/tables" --out "$work/k" --empty-verdata > /dev/null 2>&1 || fail "traced compile"
nth=$(grep -n "\"$work/k/Verdata.mul\")" "$work/trace.txt" | head -1 | cut -d: -f1)
[ -n "$nth" ] || fail "the rename into Verdata.mul was not seen: $(cat "$work/trace.txt")"
kill_compile() {
  old_outputs "$work/k"
  # (In a subshell of two commands, which says "Killed" on its own stderr.)
  (ASAN_OPTIONS="$untraced_leaks" strace -f -qq -o /dev/null -e trace=rename,renameat,renameat2 \
    -e inject=rename,renameat,renameat2:signal=SIGKILL:when="$nth" \
    "$cli" compile "$p" --originals "$work/tables" --out "$work/k" --empty-verdata > /dev/null 2>&1; :) 2> /dev/null
  same_as_new "$work/k/Tiledata.mul" Tiledata.mul
  [ "$(cat "$work/k/Verdata.mul")" = "old Verdata.mul" ] || fail "the kill did not stop the renames half way"
  ls -A "$work/k" | grep -q '^\.qn-.*\.jnl$' || fail "no journal after the kill: $(ls -A "$work/k")"
}
for command in "ls radarcol --originals $work/k" "compile $p --originals $work/tables --out $work/k --empty-verdata" \
  "extract art --originals $work/tables --out $work/k" "save $p $work/k/copy.qnl" "anim-export $work/k --body 1 --out $work/anim"; do
  kill_compile
  run $command > /dev/null 2> "$work/err.txt"
  grep -q "^note: .*Verdata.mul, Verdata.scp, RadarCol.Mul" "$work/err.txt" || fail "$command: no note: $(cat "$work/err.txt")"
  for f in $files; do same_as_new "$work/k/$f" "$f"; done
  [ -z "$(ls -A "$work/k" | grep '^\.qn-')" ] || fail "$command left: $(ls -A "$work/k")"
  rm -rf "$work/k/copy.qnl" "$work/k/Art" "$work/k/Gump" "$work/k/Anim"
done
echo "output sets: ok"
