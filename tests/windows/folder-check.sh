#!/usr/bin/env bash
# The plug-in's Windows folders under wine. The content installer puts the factory presets and the
# manual into the prefix's C:\ProgramData; qt2914_wine_folders checks the paths as Windows shows
# them, finds that content and writes the files the plug-in writes for its user. Those must turn up
# inside this run's own wine prefix or its temporary HOME (wine links Documents to HOME when HOME
# has no Documents folder), and nowhere else.
#   folder-check.sh WINDOWS_FOLDER_CHECK INSTALL_CONTENT     (inside tools/with-wine.sh)
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 WINDOWS_FOLDER_CHECK INSTALL_CONTENT" >&2; exit 2; }
"$2" "$WINEPREFIX/drive_c/ProgramData"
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
# everything stays inside this run's prefix and temporary HOME
for f in $(find -L "$drive_c" -name 'Quack.vqtp' -exec realpath {} \;); do
    case "$f" in "$WINEPREFIX"/*|"$HOME"/*) ;; *) echo "FAILED: written outside the prefix: $f" >&2; status=1 ;; esac
done
exit $status
