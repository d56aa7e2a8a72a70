#!/usr/bin/env bash
# The plug-in's Windows folders under wine: qt2914_wine_folders checks the paths as Windows shows
# them and writes the files the plug-in writes; here they must turn up inside this run's own wine
# prefix or its temporary HOME (wine links Documents to HOME when HOME has no Documents folder),
# and nowhere else.
#   folder-check.sh WINDOWS_FOLDER_CHECK     (inside tools/with-wine.sh)
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 WINDOWS_FOLDER_CHECK" >&2; exit 2; }
"$QT2914_WINE" "$1"

drive_c="$WINEPREFIX/drive_c"
status=0
expect() { # a file the Windows program wrote, as a path below the Linux side of drive C:
    local found
    found=$(find -L "$drive_c" -path "$drive_c/$1" -type f 2> /dev/null | head -1)
    if [ -n "$found" ]; then
        echo "found in this run's prefix or HOME: $(realpath "$found")"
    else
        echo "FAILED: nothing at C:/$1 in $WINEPREFIX" >&2
        status=1
    fi
}
expect "users/*/Documents/Velmor/Presets/SonovraQT2914/Funk/Quack.vqtp"
expect "users/*/Documents/Velmor/Settings/SonovraQT2914.setting"
expect "ProgramData/Velmor/Default Presets/SonovraQT2914/Ver.1.0.0/Init.vqtp"
expect "ProgramData/Velmor/User Manuals/SonovraQT2914 Manual.pdf"
# everything stays inside this run's prefix and temporary HOME
for f in $(find -L "$drive_c" -name 'Quack.vqtp' -exec realpath {} \;); do
    case "$f" in "$WINEPREFIX"/*|"$HOME"/*) ;; *) echo "FAILED: written outside the prefix: $f" >&2; status=1 ;; esac
done
exit $status
