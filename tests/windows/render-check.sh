#!/usr/bin/env bash
# The same fixed rendering through the Linux and the Windows binaries of both formats. On each
# platform the VST3 and the VST2 agree bit for bit. Across platforms every difference must stay
# below -100 dBFS, and each scene's count and size of differences is printed: glibc and mingw-w64
# round a few results of powf and exp apart in the last bit.
#   render-check.sh LINUX_TESTHOST LINUX_VST3 LINUX_VST2 WINDOWS_TESTHOST WINDOWS_VST3 WINDOWS_VST2
# Runs inside tools/with-wine.sh (QT2914_WINE); the Windows plug-in paths are given as Z:/...
set -euo pipefail
[ $# -eq 6 ] || { echo "usage: $0 LINUX_TESTHOST LINUX_VST3 LINUX_VST2 WINDOWS_TESTHOST WINDOWS_VST3 WINDOWS_VST2" >&2; exit 2; }
for f in "$1" "$2" "$3"; do
    [ -e "$f" ] || { echo "no Linux reference build: $f (build the Linux release tree first)" >&2; exit 1; }
done
work=$(mktemp -d /tmp/qt2914-render.XXXXXX)
trap 'rm -rf "$work"' EXIT

echo "-- Linux: VST3 renders the reference, VST2 must match it bit for bit"
"$1" vst3 "$2" "render-write=$work/linux.f32"
"$1" vst2 "$3" "render-compare=$work/linux.f32"
echo "-- Windows (wine): VST3 against the Linux reference, VST2 bit for bit against the VST3"
"$QT2914_WINE" "$4" vst3 "$5" "render-write=Z:$work/windows.f32" "render-close=Z:$work/linux.f32"
"$QT2914_WINE" "$4" vst2 "$6" "render-compare=Z:$work/windows.f32"
