#!/usr/bin/env bash
# Drives the kit gallery with real pointer events and photographs it. Run under an X server
# (tools/with-xvfb.sh does that):  gallery_test.sh GALLERY_EXECUTABLE OUTPUT_DIR
#
# Screenshots written to OUTPUT_DIR:
#   kit_gallery.png        every widget in each of its states, the editor layout and the about box
#   kit_gallery_menu.png   the pedal knob's learn menu, open, in the kit's look
#   kit_gallery_about.png  the about box shown over the editor layout
set -uo pipefail

gallery=$1
out=$2
mkdir -p "$out"
work=$(mktemp -d /tmp/qt2914-gallery.XXXXXX)
log=$work/events.log
app_pid=""
failures=0

finish() {
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2> /dev/null
        wait "$app_pid" 2> /dev/null
    fi
    if [ $failures -ne 0 ]; then
        echo "---- gallery events"
        cat "$log"
        echo "---- gallery output"
        cat "$work/app.out"
    fi
    rm -rf "$work"
}
trap finish EXIT

fail() { echo "FAIL: $* [at $(date +%T.%N | cut -c1-12)]"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

mark=0
set_mark() { mark=$(wc -l 2> /dev/null < "$log" || echo 0); }
# the log lines written since the mark
since_mark() { tail -n +"$((mark + 1))" "$log" 2> /dev/null; }

# wait_for SECONDS PATTERN: waits until a line after the mark matches
wait_for() {
    local deadline=$((SECONDS + $1))
    while [ $SECONDS -le $deadline ]; do
        since_mark | grep -qE "$2" && return 0
        sleep 0.05
    done
    return 1
}

expect_line() { # description, pattern
    if wait_for 15 "$2"; then pass "$1"; else fail "$1 (no line matching: $2)"; fi
}

expect_no_line() { # description, pattern (checked now, after any settling the caller did)
    if since_mark | grep -qE "$2"; then fail "$1 (unexpected: $(since_mark | grep -E "$2" | head -n 1))"; else pass "$1"; fi
}

centre_of() { # target name -> "x y"
    awk -v n="$1" '$1 == "target" && $2 == n { print int($3 + $5 / 2), int($4 + $6 / 2) }' "$log"
}

# wait_highlighted N: waits until the open menu shows item N highlighted under the pointer: the
# menu has then seen the pointer there (it polls the pointer rather than taking its events)
wait_highlighted() {
    local deadline=$((SECONDS + 15))
    while [ $SECONDS -le $deadline ]; do
        grep '^menu' "$log" | tail -n 1 | awk -F' [|] item ' -v n="$1" '{ exit !($(n + 1) ~ /highlighted/) }' && return 0
        sleep 0.05
    done
    fail "menu item $1 never showed highlighted under the pointer"
    return 1
}

# centre of item N (1-based, top to bottom, separators included) of the last menu opened
menu_item_centre() {
    grep '^menu open' "$log" | tail -n 1 | awk -F' [|] item ' -v n="$1" '{ split($(n + 1), r, " "); print int(r[1] + r[3] / 2), int(r[2] + r[4] / 2) }'
}

# waits until the gallery's message thread has run a few more timer ticks: it has then handled
# the pointer events sent so far, and a popup menu (which polls the pointer) has seen where it is
catch_up() {
    local start now deadline=$((SECONDS + 10))
    start=$(cat "$log.beat" 2> /dev/null || echo 0)
    while [ $SECONDS -le $deadline ]; do
        now=$(cat "$log.beat" 2> /dev/null || echo 0)
        [ "${now:-0}" -ge $((${start:-0} + 6)) ] 2> /dev/null && return 0
        sleep 0.02
    done
    fail "the gallery stopped responding"
    return 1
}

# JUCE's popup menu notices a release by polling the pointer; on a loaded machine it can miss
# one until the pointer next moves. A real hand is never that still: nudge it by a pixel.
nudge_if_missed() { # pattern
    if ! wait_for 2 "$1"; then
        echo "note: nudging the pointer"
        xdotool mousemove_relative -- 1 0
    fi
}

screenshot() { # file
    import -window root -crop 1590x474+0+0 +repage "$out/$1" && echo "screenshot: $out/$1"
    catch_up
}

# let the gallery's 20 ms poll and the X server catch up with a pointer event
settle() { sleep "${1:-0.3}"; catch_up; }

# ---------------------------------------------------------------------------------------------
"$gallery" "$log" > "$work/app.out" 2>&1 &
app_pid=$!

if ! wait_for 30 '^ready$'; then
    fail "the gallery window did not come up"
    exit 1
fi
settle 0.5
xdotool mousemove 1580 470
settle
screenshot kit_gallery.png || fail "screenshot"

read -r fx fy <<< "$(centre_of bypassButton_)"
read -r kx ky <<< "$(centre_of pedalPosKnob_)"
read -r sx sy <<< "$(centre_of sweepTypeButton_)"
read -r cx cy <<< "$(centre_of abCopyButton_)"
read -r ax ay <<< "$(centre_of aboutShowButton_)"
read -r tx ty <<< "$(centre_of type4ShortcutButton_)"
read -r ex ey <<< "$(centre_of envAttackKnob_)"
read -r ox oy _ _ <<< "$(awk '$1 == "target" && $2 == "aboutContainer_" { print $3, $4, $5, $6 }' "$log")"

# --- plain left clicks keep the plain widgets' behaviour
set_mark
xdotool mousemove "$fx" "$fy" click 1
expect_line "left click toggles the footswitch on" '^toggle bypassButton_ 1$'

set_mark
xdotool mousemove "$sx" "$sy" click 1
expect_line "left click toggles the sweep key" '^toggle sweepTypeButton_ 1$'

set_mark
xdotool mousemove "$cx" "$cy" click 1
expect_line "left click fires the copy kick button" '^click abCopyButton_$'

# --- the footswitch's learn menu opens on release, and "Learn" sends its message
set_mark
xdotool mousemove "$fx" "$fy" mousedown 3
settle 0.6
expect_no_line "right press on the footswitch opens no menu yet" '^menu open'
xdotool mouseup 3
expect_line "the footswitch's menu opens on release" '^menu open'
settle
read -r ix iy <<< "$(menu_item_centre 1)"
xdotool mousemove "$ix" "$iy"
wait_highlighted 1
settle
xdotool click 1
nudge_if_missed '^action'
expect_line "choosing Learn on the footswitch sends its message" \
    '^action Velmor4StateButton3PDTMidiLearn midiLearn paramName:bypassButton_$'
expect_line "the menu closes" '^menu closed$'
settle
expect_no_line "a right click never toggles the footswitch" '^(toggle|click) bypassButton_'
[ "$(since_mark | grep -c '^action')" -eq 1 ] && pass "exactly one message" || fail "more than one message"

# --- a dismissed menu sends nothing
set_mark
xdotool mousemove "$fx" "$fy" click 3
expect_line "the footswitch's menu opens again" '^menu open'
settle
xdotool mousemove 340 300
settle
xdotool click 1
nudge_if_missed '^menu closed$'
expect_line "a click outside dismisses the menu" '^menu closed$'
settle 0.5
expect_no_line "a dismissed menu sends nothing" '^action'

# --- the knob turns with a left drag
set_mark
xdotool mousemove "$kx" "$ky" mousedown 1
for step in 1 2 3 4 5 6; do xdotool mousemove_relative -- 0 -6; sleep 0.03; done
xdotool mouseup 1
expect_line "a left drag up turns the pedal knob" '^value pedalPosKnob_ 0\.(5[0-9]*[1-9]|[6-9])'

# --- knobs keep the slider's behaviour: a hot spot sets the type knob, a double-click resets
set_mark
xdotool mousemove "$tx" "$ty" click 1
expect_line "the MuLP hot spot sets the type knob to 0.6" '^value filterTypeKnob_ 0\.60*$'

set_mark
xdotool mousemove "$ex" "$ey" mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove_relative -- 0 -8; sleep 0.03; done
xdotool mouseup 1
expect_line "a left drag turns the attack knob" '^value envAttackKnob_ '
settle
set_mark
xdotool mousemove "$ex" "$ey" click --repeat 2 --delay 80 1
expect_line "a double-click resets the attack knob to 0.2" '^value envAttackKnob_ 0\.20*$'

# --- the knob's learn menu opens on the press; choosing by releasing over the item works
set_mark
xdotool mousemove "$kx" "$ky" mousedown 3
expect_line "the knob's menu opens on the press" '^menu open'
settle 0.4
screenshot kit_gallery_menu.png || fail "screenshot"
read -r ix iy <<< "$(menu_item_centre 3)"
xdotool mousemove "$ix" "$iy"
wait_highlighted 3
settle
xdotool mouseup 3
nudge_if_missed '^action'
expect_line "choosing Clear Controllers on the knob sends its message" \
    '^action VelmorKnobMidiLearn midiClear paramName:pedalPosKnob_$'
settle
expect_no_line "a right click never moves the knob" '^value pedalPosKnob_'

# --- the about box: shown modally from its hot spot, closed by a click on the picture
set_mark
xdotool mousemove "$ax" "$ay" click 1
expect_line "the about hot spot shows the about box, modal" '^about shown 1$'
settle
screenshot kit_gallery_about.png || fail "screenshot"
set_mark
xdotool mousemove "$((ox + 160))" "$((oy + 120))" click 1
settle 0.5
expect_no_line "a click on the version label leaves the about box open" '^about hidden$'
set_mark
xdotool mousemove "$fx" "$fy" click 1
expect_line "a click on the about picture closes it" '^about hidden$'
settle
expect_no_line "the click that closes the about box reaches nothing beneath" '^(toggle|click) bypassButton_'
set_mark
xdotool mousemove "$fx" "$fy" click 1
expect_line "the footswitch takes clicks again" '^toggle bypassButton_ 0$'

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all gallery checks passed"
