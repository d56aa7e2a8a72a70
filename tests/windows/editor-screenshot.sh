#!/usr/bin/env bash
# The plug-in's editor in a real window of the Windows test host under wine, and a screenshot of
# it. Runs inside tools/with-xvfb.sh and tools/with-wine.sh:
#   editor-screenshot.sh WINDOWS_TESTHOST vst3|vst2 WINDOWS_PLUGIN OUTPUT_PNG [WIDTHxHEIGHT [X,Y OUTPUT2_PNG]]
# A picture is taken once two grabs in a row are the same and it is not one flat colour. With
# WIDTHxHEIGHT the editor must have that size; with X,Y a click there (in editor coordinates) must
# change the picture, and the changed one is saved as OUTPUT2_PNG. The click is a real X click
# (xdotool): wine turns it into the Windows mouse messages that reach the plug-in's own window.
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: $0 WINDOWS_TESTHOST vst3|vst2 WINDOWS_PLUGIN OUTPUT_PNG [WIDTHxHEIGHT [X,Y OUTPUT2_PNG]]" >&2; exit 2; }
source "$(dirname "$0")/editor-window.sh"
open_editor_window "$1" "$2" "$3"

screenshot "$4"

if [ $# -ge 5 ] && [ "${w}x${h}" != "$5" ]; then
    echo "FAILED: the editor is ${w}x${h}, not $5" >&2
    exit 1
fi

if [ $# -ge 7 ]; then
    xdotool mousemove $((x + ${6%,*})) $((y + ${6#*,})) click 1
    screenshot "$7" "$4"
fi

touch "$work/close"
wait "$host_pid"
