#!/usr/bin/env bash
# Builds quarnel-cli and the core's and command line's tests for Windows
# (scripts/build-windows.sh) and runs them under Wine: the GoogleTest tests
# and the fuzz targets' seeds through ctest (the shell tests, which drive a
# Linux binary from bash, are left out), then a compile and an extraction of
# the demo by quarnel-cli.exe, which must give the same files, byte for byte,
# as the Linux build's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${QUARNEL_WINDOWS_DIR:-$root/build-windows}"
jobs="${QUARNEL_JOBS:-6}"
start=$SECONDS

QUARNEL_WINDOWS_TESTS=ON QUARNEL_WINDOWS_TARGET=all "$root/scripts/build-windows.sh"

# A Wine prefix of our own, made once.
export WINEPREFIX="$out/wine" WINEDEBUG=-all
[ -f "$WINEPREFIX/system.reg" ] || wineboot --init > /dev/null 2>&1
# Wine reaches the machine's folders through drive Z:.
win() { printf 'Z:%s' "$1"; }

echo "== Tests under Wine"
# A test is run a second time when it fails: under load Wine now and then
# fails to start a program at all (a failure in a hundredth of a second).
(cd "$out/build" && ctest --parallel "$jobs" --output-on-failure --repeat until-pass:2 -E '^shell\.')

echo "== The demo: quarnel-cli.exe against the Linux build"
demo="$out/demo"
QUARNEL_DEMO_DIR="$demo" "$root/scripts/demo.sh" > "$out/demo.log" 2>&1 ||
  { tail -n 20 "$out/demo.log" >&2; exit 1; }
exe="$out/quarnel-cli.exe"
compare="$out/demo-windows"
rm -rf "$compare"
mkdir -p "$compare"
wine "$exe" compile "$(win "$demo/demo.qnl")" --originals "$(win "$demo/client")" --out "$(win "$compare/out")" \
  --client-files 2> "$compare/steps.txt" || { cat "$compare/steps.txt" >&2; exit 1; }
wine "$exe" extract art --originals "$(win "$demo/client")" --out "$(win "$compare/extract/client")"
wine "$exe" extract art --originals "$(win "$demo/out")" --out "$(win "$compare/extract/copy")"
wine "$exe" extract gump --originals "$(win "$demo/out")" --out "$(win "$compare/extract/copy")"

failed=0
for name in Verdata.mul Tiledata.mul RadarCol.Mul Verdata.scp; do
  if ! cmp "$demo/out/$name" "$compare/out/$name"; then
    echo "$name differs from the Linux build's" >&2
    failed=1
  fi
done
# Every other output (the client's pairs) and every extracted picture.
if ! diff -r "$demo/out" "$compare/out" > "$compare/out.diff"; then
  echo "the compile's outputs differ from the Linux build's:" >&2
  cat "$compare/out.diff" >&2
  failed=1
fi
if ! diff -r "$demo/extract" "$compare/extract" > "$compare/extract.diff"; then
  echo "the extracted pictures differ from the Linux build's:" >&2
  head -n 20 "$compare/extract.diff" >&2
  failed=1
fi
[ "$failed" -eq 0 ] || exit 1
pictures=$(find "$compare/extract" -name '*.png' | wc -l)
echo "The demo's compile (4 outputs and the client's pairs) and $pictures extracted pictures are the same as the" \
  "Linux build's."
echo "scripts/test-windows.sh took $((SECONDS - start)) s."
