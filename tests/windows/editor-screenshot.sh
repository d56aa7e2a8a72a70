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
work=$(mktemp -d /tmp/qt2914-editor.XXXXXX)
host_pid=""
finish() {
    touch "$work/close"
    [ -z "$host_pid" ] || wait "$host_pid" 2> /dev/null || true
    rm -rf "$work"
}
trap finish EXIT

"$QT2914_WINE" "$1" "$2" "$3" "editor-window=Z:$work" &
host_pid=$!

# Every wait below is for a condition, with a cap far beyond what a slow machine needs.
cap=${WAIT_CAP:-60}

# the host writes the editor's screen bounds once its window is up
deadline=$((SECONDS + cap))
while [ $SECONDS -le $deadline ]; do
    [ -s "$work/shown" ] && break
    kill -0 "$host_pid" 2> /dev/null || break
    sleep 0.1
done
[ -s "$work/shown" ] || { echo "FAILED: the editor's window did not appear" >&2; exit 1; }
read -r x y w h < "$work/shown" || [ -n "${h:-}" ]
echo "editor window: ${w}x${h} at $x,$y"

# screenshot OUTPUT [DIFFERENT_FROM]: the editor's picture once it has settled
screenshot() {
    rm -f "$work/previous.png"
    local deadline=$((SECONDS + cap))
    while [ $SECONDS -le $deadline ]; do
        import -window root -crop "${w}x${h}+${x}+${y}" +repage "$work/grab.png"
        if [ "$(identify -format %k "$work/grab.png")" -gt 16 ] && [ -f "$work/previous.png" ] \
            && compare -metric AE "$work/grab.png" "$work/previous.png" null: 2> /dev/null \
            && { [ -z "${2:-}" ] || ! compare -metric AE "$work/grab.png" "$2" null: 2> /dev/null; }; then
            cp "$work/grab.png" "$1"
            echo "screenshot: $1 ($(identify -format '%wx%h, %k colours' "$1"))"
            return 0
        fi
        mv "$work/grab.png" "$work/previous.png"
        sleep 0.2
    done
    echo "FAILED: the editor's picture never settled${2:+ into a new one} (or stayed one colour)" >&2
    return 1
}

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
