#!/usr/bin/env bash
# quarnel-cli new, tree and save on real files.
source "$(dirname "$0")/lib.sh"

"$cli" new "$work/x.qnl" || fail "new"
[ "$(stat -c %s "$work/x.qnl")" = 589 ] || fail "new project is not 589 bytes"

"$cli" tree "$work/x.qnl" > "$work/compact.txt" || fail "tree"
cat > "$work/expected.txt" <<'TXT'
Library
  Complete
    Land Tile (0)
    Multi (0)
    Gear (0)
    Gear Anim (0)
    Critter Low (0)
    Critter High (0)
  Normal
    Gump (0)
    Art (0)
    TileData (0)
    Anim (0)
    Multi (0)
    Sounds (0)
    Unknown (0)
  Generator
    Static
    Hue
    ArtAnim
Version 0
TXT
diff -u "$work/expected.txt" "$work/compact.txt" || fail "compact tree"
cmp -s <("$cli" tree --compact "$work/x.qnl") "$work/compact.txt" || fail "--compact differs from the default"
"$cli" tree "$work/x.qnl" --full | grep -qx '    Critters High' || fail "full tree"

"$cli" save "$work/x.qnl" "$work/y.qnl" || fail "save"
cmp -s "$work/x.qnl" "$work/y.qnl" || fail "save changed the bytes"

# Failures: status 1 and a message on stderr, nothing on stdout.
head -c 100 "$work/x.qnl" > "$work/cut.qnl"
out="$("$cli" tree "$work/cut.qnl" 2>"$work/err.txt")"; status=$?
[ $status = 1 ] || fail "cut file: status $status"
[ -z "$out" ] || fail "cut file: output on stdout"
grep -qF "$work/cut.qnl is not a project file (unexpected file format)." "$work/err.txt" || fail "cut file: message"

"$cli" tree "$work/missing.qnl" 2>"$work/err.txt"; [ $? = 1 ] || fail "missing file status"
grep -q 'missing.qnl' "$work/err.txt" || fail "missing file not named"

cp "$work/x.qnl" "$work/keep.qnl"
"$cli" save "$work/cut.qnl" "$work/keep.qnl" 2>/dev/null && fail "save of a bad file succeeded"
cmp -s "$work/x.qnl" "$work/keep.qnl" || fail "failed save touched the output"

"$cli" frobnicate 2>/dev/null; [ $? = 1 ] || fail "unknown command status"
"$cli" --help | grep -q 'tree FILE.qnl' || fail "--help lists the commands"
"$cli" tree 2>"$work/err.txt"; [ $? = 1 ] || fail "missing argument status"
grep -q 'usage:' "$work/err.txt" || fail "missing argument gives usage"
echo "project commands: ok"
