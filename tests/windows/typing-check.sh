#!/usr/bin/env bash
# Typing preset names into the plug-in's save browser, in a real window of the Windows test host
# under wine (inside tools/with-xvfb.sh and tools/with-wine.sh):
#   typing-check.sh WINDOWS_TESTHOST vst3|vst2 WINDOWS_PLUGIN OUTPUT_DIR
# FILE and then "Save Preset As..." in its menu, by real X clicks (wine turns them into the Windows
# messages that reach the plug-in's window); a name typed at once with Return, then another after a
# click into the name box. Each must end as a preset file in the prefix's Documents.
# Screenshot: OUTPUT_DIR/wine-typing-FORMAT.png (the browser with the second name typed).
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 WINDOWS_TESTHOST vst3|vst2 WINDOWS_PLUGIN OUTPUT_DIR" >&2; exit 2; }
format=$2
out=$4
source "$(dirname "$0")/editor-window.sh"
open_editor_window "$1" "$2" "$3"

failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
wait_until() { # command...: until it succeeds, or the cap passes (status 1)
    local deadline=$((SECONDS + cap))
    until "$@"; do
        [ $SECONDS -le $deadline ] || return 1
        sleep 0.1
    done
}

click() { xdotool mousemove $((x + $1)) $((y + $2)) click 1; }

# The mapped top-level X windows, as "ID WxH+X+Y" lines: the popup menu is one of its own.
viewable_windows() {
    xwininfo -root -children | awk '/^ +0x[0-9a-f]+ / { print $1 }' | while read -r id; do
        xwininfo -id "$id" 2> /dev/null | awk -v id="$id" '
            /Absolute upper-left X/ { ax = $NF } /Absolute upper-left Y/ { ay = $NF }
            /^ +Width/ { w = $NF } /^ +Height/ { h = $NF } /Map State: IsViewable/ { v = 1 }
            END { if (v && w > 1 && h > 1) print id, w "x" h "+" ax "+" ay }'
    done | sort
}
# new_window: a window of a menu's size is viewable that was not before, and has kept its place
# and size since the last look (a window is made small and then sized); its geometry in $work/menu
new_window() {
    viewable_windows > "$work/now"
    comm -13 "$work/before" "$work/now" | awk '{ split($2, g, /[x+]/) } g[1] >= 50 && g[2] >= 50 { print $2 }' \
        | tail -n 1 > "$work/seen"
    if [ -s "$work/seen" ] && cmp -s "$work/seen" "$work/menu"; then return 0; fi
    mv "$work/seen" "$work/menu"
    return 1
}
any_new_window() {
    viewable_windows > "$work/now"
    [ -n "$(comm -13 "$work/before" "$work/now")" ]
}
now_ms() { date +%s%3N; }
# a hand that sees no menu a while after its click on FILE clicks again (not sooner: a second click
# would close a menu that was only slow to come)
menu_or_click_again() {
    new_window && return 0
    if [ $((SECONDS - clicked_at)) -ge 8 ] && ! any_new_window; then
        echo "note: no menu after a click on FILE; clicking again"
        click 35 17
        clicked_at=$SECONDS
    fi
    return 1
}

# save_as: FILE, then the menu's second item, "Save Preset As..."; the browser is up when it returns
save_as() {
    screenshot "$work/plain.png" > /dev/null || return 1
    viewable_windows > "$work/before"
    rm -f "$work/menu"
    click 35 17
    clicked_at=$SECONDS
    wait_until menu_or_click_again || { fail "FILE opened no menu"; return 1; }
    local seen mx my mw
    seen=$(now_ms)
    IFS='x+' read -r mw _ mx my < "$work/menu"
    # the menu's rows: a 2-pixel border, then 20-pixel items; the second item's middle
    xdotool mousemove $((mx + mw / 2)) $((my + 2 + 20 + 10))
    # a popup menu takes a release within a quarter second of opening as the end of the click that
    # opened it: that rule's own time, counted from when the menu was already seen
    while [ "$(now_ms)" -lt $((seen + 300)) ]; do sleep 0.02; done
    xdotool click 1
    menu_gone() { ! any_new_window; }
    wait_until menu_gone || { fail "the click on Save Preset As... did not close the menu"; return 1; }
    screenshot "$work/browser.png" "$work/plain.png" > /dev/null || return 1
}

preset_file() { # NAME: the preset's path in the prefix's Documents, once it is there
    find -L "$WINEPREFIX/drive_c/users" -path "*/Documents/Velmor/Presets/SonovraQT2914/$1.vqtp" -type f 2> /dev/null | head -n 1
}
saved() { [ -n "$(preset_file "$1")" ]; }

# a name typed at once
if save_as; then
    xdotool type --delay 40 -- "Typed At Once"
    xdotool key Return
    if wait_until saved "Typed At Once"; then echo "ok: a name typed at once is saved: $(preset_file "Typed At Once")"; else fail "a name typed at once was not saved"; fi
fi

# a name typed after a click into the name box
if save_as; then
    click 186 319
    xdotool type --delay 40 -- "Typed After A Click"
    screenshot "$out/wine-typing-$format.png" "$work/browser.png" || fail "the typed name never showed"
    xdotool key Return
    if wait_until saved "Typed After A Click"; then echo "ok: a name typed after a click is saved"; else fail "a name typed after a click was not saved"; fi
fi

[ $failures -eq 0 ] || { find -L "$WINEPREFIX/drive_c/users" -path '*Velmor*' 2> /dev/null >&2; exit 1; }
touch "$work/close"
wait "$host_pid"
