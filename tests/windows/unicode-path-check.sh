#!/usr/bin/env bash
# The Windows test host loads a VST3 by its bundle folder, as hosts name it, from a folder whose
# name has letters beyond the local code page (inside tools/with-wine.sh):
#   unicode-path-check.sh WINDOWS_TESTHOST VST3_BUNDLE
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 WINDOWS_TESTHOST VST3_BUNDLE" >&2; exit 2; }
export LC_ALL=C.UTF-8 # wine reads the command line as UTF-8
name="Plug-ins Ωμέγα ☃"
mkdir -p "$WINEPREFIX/drive_c/$name"
cp -r "$2" "$WINEPREFIX/drive_c/$name/"
"$QT2914_WINE" "$1" vst3 "C:\\$name\\$(basename "$2")" identity
