#!/usr/bin/env bash
# Cross-builds quarnel-cli for 64-bit Windows: build-windows/quarnel-cli.exe,
# one file with no DLL beside it. Installs the MinGW-w64 compilers and Wine
# from Debian, builds the libraries the core links (libpng, giflib,
# libjpeg-turbo, libdeflate) from Debian's source packages as static
# libraries, and keeps them in build-windows/deps/ so that a second run only
# builds the program.
#
# QUARNEL_WINDOWS_TESTS=ON builds the tests too (scripts/test-windows.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${QUARNEL_WINDOWS_DIR:-$root/build-windows}"
deps="$out/deps"
prefix="$deps/prefix"
triple=x86_64-w64-mingw32
jobs="${QUARNEL_JOBS:-6}"
mkdir -p "$deps" "$prefix"

# ---------------------------------------------------------------- packages
packages=(
  cmake ninja-build pkg-config dpkg-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libz-mingw-w64-dev googletest nlohmann-json3-dev wine64 wine
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
fi

# ---------------------------------------------------------------- sources
# Debian's source packages, through a sources list of our own (deb-src lines
# for this download only; the machine's package sources stay as they are).
apt_dir="$deps/apt"
apt_options=()
fetch_source() {
  local package=$1 folder=$2
  [ -d "$deps/src/$folder" ] && return 0
  if [ ${#apt_options[@]} -eq 0 ]; then
    mkdir -p "$apt_dir/lists/partial"
    local codename
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $codename main" \
      > "$apt_dir/sources.list"
    apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
      -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
    mkdir -p "$apt_dir/cache/archives/partial"
    apt-get "${apt_options[@]}" update -qq
  fi
  rm -rf "$deps/download" && mkdir -p "$deps/download" "$deps/src"
  (cd "$deps/download" && apt-get "${apt_options[@]}" source -qq "$package" > /dev/null)
  local unpacked
  unpacked="$(find "$deps/download" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
  mv "$unpacked" "$deps/src/$folder"
  rm -rf "$deps/download"
}

# ---------------------------------------------------------------- libraries
toolchain="$root/cmake/mingw-w64.cmake"
cmake_library() {
  local folder=$1
  shift
  cmake -S "$deps/src/$folder" -B "$deps/build/$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQUARNEL_WINDOWS_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" > "$deps/build-$folder.log"
  cmake --build "$deps/build/$folder" --parallel "$jobs" >> "$deps/build-$folder.log"
  cmake --install "$deps/build/$folder" >> "$deps/build-$folder.log"
}

# Libraries with no CMake build of their own here: their sources compiled
# into one archive.
archive_library() {
  local name=$1 folder=$2
  shift 2
  local objects="$deps/build/$folder"
  rm -rf "$objects" && mkdir -p "$objects"
  local source
  for source in "$@"; do
    $triple-gcc-posix -O2 -I"$deps/src/$folder" -c "$deps/src/$folder/$source" \
      -o "$objects/$(echo "$source" | tr / _).o" &
  done
  wait
  $triple-ar rcs "$prefix/lib/lib$name.a" "$objects"/*.o
}

built() { [ -f "$prefix/.built-$1" ]; }
mark_built() { touch "$prefix/.built-$1"; }

mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"

if ! built libpng; then
  echo "== libpng"
  fetch_source libpng1.6 libpng
  cmake_library libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
  mark_built libpng
fi

if ! built giflib; then
  echo "== giflib"
  fetch_source giflib giflib
  archive_library gif giflib dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c \
    openbsd-reallocarray.c quantize.c
  cp "$deps/src/giflib/gif_lib.h" "$prefix/include/"
  mark_built giflib
fi

if ! built libjpeg; then
  echo "== libjpeg-turbo"
  fetch_source libjpeg-turbo libjpeg-turbo
  # Without the SIMD parts: they need nasm, and imports decode few JPEGs.
  cmake_library libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
  mark_built libjpeg
fi

if ! built libdeflate; then
  echo "== libdeflate"
  fetch_source libdeflate libdeflate
  if [ -f "$deps/src/libdeflate/CMakeLists.txt" ]; then
    cmake_library libdeflate -DLIBDEFLATE_BUILD_SHARED_LIB=OFF -DLIBDEFLATE_BUILD_GZIP=OFF
  else
    # shellcheck disable=SC2046
    archive_library deflate libdeflate $(cd "$deps/src/libdeflate" && ls lib/*.c lib/*/*.c)
    cp "$deps/src/libdeflate/libdeflate.h" "$prefix/include/"
  fi
  version="$(sed -n 's/^#define LIBDEFLATE_VERSION_STRING[^"]*"\(.*\)"/\1/p' "$prefix/include/libdeflate.h")"
  cat > "$prefix/lib/pkgconfig/libdeflate.pc" << EOF
prefix=$prefix
Name: libdeflate
Description: whole-buffer DEFLATE, zlib and gzip
Version: ${version:-0}
Libs: -L\${prefix}/lib -ldeflate
Cflags: -I\${prefix}/include
EOF
  mark_built libdeflate
fi

if ! built googletest; then
  echo "== googletest"
  rm -rf "$deps/src/googletest" && mkdir -p "$deps/src"
  cp -r /usr/src/googletest "$deps/src/googletest"
  cmake_library googletest -Dgtest_disable_pthreads=OFF -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON
  mark_built googletest
fi

# nlohmann-json is headers only: Debian's package headers serve as they are.
[ -e "$prefix/include/nlohmann" ] || ln -s /usr/include/nlohmann "$prefix/include/nlohmann"

# ---------------------------------------------------------------- the program
echo "== quarnel-cli.exe"
build="$out/build"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export PKG_CONFIG_PATH=""
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQUARNEL_WINDOWS_PREFIX="$prefix" -DQUARNEL_BUILD_GUI=OFF -DQUARNEL_WARNINGS_AS_ERRORS=ON \
  -DQUARNEL_BUILD_TESTS="${QUARNEL_WINDOWS_TESTS:-OFF}" > "$out/configure.log"
cmake --build "$build" --parallel "$jobs" --target "${QUARNEL_WINDOWS_TARGET:-quarnel-cli}"
# Without its debugging information (which the build folder's copy keeps).
$triple-strip -o "$out/quarnel-cli.exe" "$build/src/quarnel-cli.exe"

# One self-contained file: only DLLs that come with Windows.
system_dlls='^(kernel32|msvcrt|user32|advapi32|shell32|ws2_32|ole32|bcrypt|ntdll|ucrtbase|api-ms-win-.*)\.dll$'
others="$($triple-objdump -p "$out/quarnel-cli.exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' |
  grep -Ev "$system_dlls" || true)"
if [ -n "$others" ]; then
  echo "quarnel-cli.exe needs DLLs that do not come with Windows: $others" >&2
  exit 1
fi
echo "Built $out/quarnel-cli.exe ($($triple-objdump -p "$out/quarnel-cli.exe" | sed -n 's/^\s*DLL Name: //p' |
  tr '\n' ' '))"
