#!/usr/bin/env bash
# Regenerates the small image fixtures of the imaging tests with ImageMagick.
# The pixel formulas below are repeated in tests/imaging/test_image_file.cpp.
set -euo pipefail
cd "$(dirname "$0")"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

W=13
H=5

# Writes an ImageMagick pixel enumeration of a W x H picture; $2 is the
# colour expression per pixel (x and y set), printed as "r,g,b[,a]".
enumerate() {
    local name=$1 kind=$2 w=${3:-$W} h=${4:-$H} x y
    {
        echo "# ImageMagick pixel enumeration: $w,$h,255,$kind"
        for ((y = 0; y < h; y++)); do
            for ((x = 0; x < w; x++)); do
                echo "$x,$y: ($(pixel "$name" "$x" "$y"))"
            done
        done
    } >"$tmp/$name.txt"
}

pixel() {
    local name=$1 x=$2 y=$3
    local r=$((15 * x + 5 * y + 10)) g=$((200 - 25 * y + x)) b=$(((13 * x * y) % 256))
    local i=$(((x + 2 * y) % 8)) v=$((((x + y) % 4) * 85))
    # Transparent pixels share one colour that no opaque pixel has, so that a
    # file can mark them with a single transparent colour.
    local binary=$(((x + y) % 3 == 0 ? 0 : 255)) k=$((17 * ((x + y) % 4 + 1)))
    local partials=(0 255 128)
    case $name in
    colours) echo "$r,$g,$b" ;;
    binary) ((binary)) && echo "$r,$g,$b,255" || echo "0,0,0,0" ;;
    partial) echo "$r,$g,$b,${partials[$(((x + y) % 3))]}" ;;
    corners) echo "$((i & 4 ? 255 : 0)),$((i & 2 ? 255 : 0)),$((i & 1 ? 255 : 0))" ;;
    mono) local m=$(((x * y + x) % 3 == 0 ? 255 : 0)); echo "$m,$m,$m" ;;
    grey) echo "$v,$v,$v" ;;
    greyalpha) ((binary)) && echo "$k,$k,$k,255" || echo "0,0,0,0" ;;
    gradient) echo "$((16 * x + 8)),$((16 * y + 8)),128" ;;
    esac
}

enumerate colours srgb
enumerate binary srgba
enumerate partial srgba
enumerate corners srgb
enumerate mono srgb
enumerate grey srgb
enumerate greyalpha srgba
enumerate gradient srgb 16 16

c() { convert "$tmp/$1.txt" -strip "${@:2}"; }

# BMP
c colours -type TrueColor BMP3:bmp24.bmp
c colours BMP2:bmp24core.bmp
c colours -type Palette BMP2:bmp8core.bmp
c partial BMP:bmp32alpha.bmp
c colours -type Palette -compress None BMP3:bmp8.bmp
c colours -type Palette -compress RLE BMP3:bmp8rle.bmp
c corners -type Palette BMP3:bmp4.bmp
c mono -type Bilevel BMP3:bmp1.bmp
c corners -define bmp:subtype=RGB565 BMP:bmp565.bmp
c corners -define bmp:subtype=RGB555 BMP:bmp555.bmp
c binary -define bmp:subtype=ARGB4444 BMP:bmp4444.bmp

# PNG: every colour type and bit depth
c mono -define png:bit-depth=1 -define png:color-type=0 PNG:grey1.png
c grey -define png:bit-depth=2 -define png:color-type=0 PNG:grey2.png
c grey -define png:bit-depth=4 -define png:color-type=0 PNG:grey4.png
c grey -define png:bit-depth=8 -define png:color-type=0 PNG:grey8.png
c grey -depth 16 -define png:bit-depth=16 -define png:color-type=0 PNG:grey16.png
c greyalpha -define png:bit-depth=8 -define png:color-type=4 PNG:greyalpha8.png
c greyalpha -depth 16 -define png:bit-depth=16 -define png:color-type=4 PNG:greyalpha16.png
c greyalpha -define png:bit-depth=8 -define png:color-type=0 PNG:greytrns.png
c mono -define png:bit-depth=1 -define png:color-type=3 PNG:palette1.png
c grey -define png:bit-depth=2 -define png:color-type=3 PNG:palette2.png
c corners -define png:bit-depth=4 -define png:color-type=3 PNG:palette4.png
c colours -define png:bit-depth=8 -define png:color-type=3 PNG:palette8.png
c binary PNG8:palettetrns.png
c colours PNG24:rgb8.png
c colours PNG48:rgb16.png
c binary -define png:color-type=2 PNG:rgbtrns.png
c partial PNG32:rgba8.png
c partial PNG64:rgba16.png
c partial -interlace PNG PNG32:rgba8interlaced.png
c colours -interlace PNG -define png:bit-depth=8 -define png:color-type=3 PNG:palette8interlaced.png

# GIF
c colours GIF:colours.gif
c colours -interlace GIF GIF:interlaced.gif
c binary GIF:transparent.gif
c corners -repage 20x10+3+2 GIF:screen.gif

# JPEG
c gradient -quality 95 JPEG:rgb.jpg
c gradient -quality 95 -interlace JPEG JPEG:progressive.jpg
c gradient -quality 95 -colorspace Gray JPEG:grey.jpg
c gradient -quality 95 -colorspace CMYK JPEG:cmyk.jpg
