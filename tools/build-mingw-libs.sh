#!/usr/bin/env bash
# Builds libpng and libjpeg-turbo for 64-bit Windows (mingw-w64) from Debian's own source packages,
# as static libraries with their headers, into PREFIX. JUCE on Windows decodes images with them;
# zlib comes from Debian's libz-mingw-w64-dev.
#
#   tools/build-mingw-libs.sh PREFIX
#
# Once per tree: when PREFIX already holds a complete build, nothing is done. Needs deb-src entries
# (tools/install-deps.sh adds them). Honours CMAKE_C_COMPILER_LAUNCHER (e.g. ccache) and QT2914_JOBS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: $0 PREFIX" >&2; exit 2; }
prefix=$(realpath -m "$1")
stamp="$prefix/.complete"
if [ -f "$stamp" ]; then
    exit 0
fi

jobs=${QT2914_JOBS:-$(nproc)}
work="$prefix/src"
rm -rf "$prefix"
mkdir -p "$work"

# apt-get source PACKAGE: the newest version the archive still serves (a security update's source
# can be missing from a mirror while an older point release's is there).
fetch() {
    local pkg=$1 version
    for version in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -rVu); do
        if (cd "$work" && apt-get source -q "$pkg=$version") > "$work/$pkg.log" 2>&1; then
            echo "$pkg $version" >> "$prefix/versions"
            find "$work" -mindepth 1 -maxdepth 1 -type d -name "$pkg-*" | head -1
            return 0
        fi
    done
    echo "cannot fetch Debian's source package $pkg (deb-src entries: tools/install-deps.sh)" >&2
    cat "$work/$pkg.log" >&2 2>/dev/null || true
    return 1
}

build() { # source folder, build folder name, cmake options...
    local src=$1 dir="$work/$2"; shift 2
    cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR="$prefix/lib" \
        -DCMAKE_INSTALL_INCLUDEDIR="$prefix/include" "$@" > "$dir.log" 2>&1 \
        && cmake --build "$dir" --parallel "$jobs" >> "$dir.log" 2>&1 \
        && cmake --install "$dir" >> "$dir.log" 2>&1 \
        || { tail -40 "$dir.log" >&2; return 1; }
}

png=$(fetch libpng1.6)
jpeg=$(fetch libjpeg-turbo)

build "$png" png-build -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF
# no SIMD: it would need nasm, and JUCE decodes no JPEG for us (the pictures are PNG)
build "$jpeg" jpeg-build -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
# JUCE's JPEG code includes the internal header too; Debian's libjpeg62-turbo-dev ships it as well
cp "$jpeg/jpegint.h" "$prefix/include/"
# JUCE includes jpeglib.h inside a namespace of its own, after <windows.h>, and names jpeglib's
# "boolean" there; the guard would leave it only in rpcndr.h's global one. Both are unsigned char,
# so declaring it unconditionally changes no ABI.
sed -i '/^#ifndef __RPCNDR_H__/,/^#endif/{/^#ifndef __RPCNDR_H__/d;/^#endif/d}' "$prefix/include/jconfig.h"
grep -q '^typedef unsigned char boolean;' "$prefix/include/jconfig.h"

for file in lib/libpng16.a lib/libjpeg.a include/png.h include/jpeglib.h include/jpegint.h; do
    [ -f "$prefix/$file" ] || { echo "missing $prefix/$file after the build" >&2; exit 1; }
done
rm -rf "$work" "$prefix/share" "$prefix/bin"
cp "$prefix/versions" "$stamp"
echo "mingw libraries in $prefix: $(tr '\n' ' ' < "$prefix/versions")"
