#!/usr/bin/env bash
# Builds the 64-bit Windows plug-ins and their installer on this Debian machine (mingw-w64 cross
# build, NSIS) in build-win/:
#
#   ./tools/build-windows.sh            the VST3 bundle, the VST2-compatible DLL and the installer
#                                       build-win/SonovraQT2914-<version>-win64-setup.exe
#   ./tools/build-windows.sh --tests    also the Windows test host, for ctest under wine
#
# The first run in a tree also builds libpng and libjpeg-turbo for mingw from Debian's source
# packages (tools/build-mingw-libs.sh, into build-win/mingw-libs); later runs reuse them.
# Packages: tools/install-deps.sh. Honours CMAKE_C(XX)_COMPILER_LAUNCHER (e.g. ccache) and
# QT2914_JOBS (parallel compile jobs; default: all cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build-win"
jobs=${QT2914_JOBS:-$(nproc)}
# the installer target builds both plug-ins first
targets=(--target SonovraQT2914_installer)
case "${1:-}" in
    "") ;;
    --tests) targets=() ;;
    *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

"$root/tools/build-mingw-libs.sh" "$dir/mingw-libs"

mkdir -p "$dir"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DQT2914_MINGW_LIBS="$dir/mingw-libs" > "$dir/configure.log" 2>&1 \
    || { cat "$dir/configure.log"; exit 1; }
cmake --build "$dir" --parallel "$jobs" "${targets[@]}"

artefacts="$dir/plugin/SonovraQT2914_artefacts/Release"
echo "VST3 bundle: $artefacts/VST3/SonovraQT2914.vst3"
echo "VST2 DLL:    $artefacts/VST/SonovraQT2914.dll"
echo "installer:   $(ls "$dir"/SonovraQT2914-"$(cat "$root/VERSION")"-win64-setup.exe)"
