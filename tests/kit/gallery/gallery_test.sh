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
source "$(dirname "$0")/../window_checks.sh"

size=1590x474

# ---------------------------------------------------------------------------------------------
start_app "$gallery" "$log"

if ! wait_for "$wait_cap" '^ready$'; then
    fail "the gallery window did not come up"
    exit 1
fi
xdotool mousemove 1580 470
screenshot kit_gallery.png $size || fail "screenshot"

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
click_seen "$fx" "$fy" bypassButton_
expect_line "left click toggles the footswitch on" '^toggle bypassButton_ 1$'

set_mark
click_seen "$sx" "$sy" sweepTypeButton_
expect_line "left click toggles the sweep key" '^toggle sweepTypeButton_ 1$'

set_mark
click_seen "$cx" "$cy" abCopyButton_
expect_line "left click fires the copy kick button" '^click abCopyButton_$'

# --- the footswitch's learn menu opens on release, and "Learn" sends its message
choose_learn_on_footswitch() {
    wait_highlighted 1
    catch_up
    xdotool click 1
    nudge_if_missed '^action'
}

set_mark
xdotool mousemove "$fx" "$fy" mousedown 3
# the press has been handled once the gallery logged it; a menu opened by it would show next tick
expect_nothing_before "right press on the footswitch opens no menu yet" '^menu open' '^pointer down .* on bypassButton_ right$'
xdotool mouseup 3
expect_menu_open "the footswitch's menu opens on release"
catch_up
choose_learn_on_footswitch
expect_line "choosing Learn on the footswitch sends its message" \
    '^action Velmor4StateButton3PDTMidiLearn midiLearn paramName:bypassButton_$'
expect_line "the menu closes" '^menu closed$'
# a toggle would have come with the release, long before the menu's message
expect_no_line "a right click never toggles the footswitch" '^(toggle|click) bypassButton_'
[ "$(since_mark | grep -c '^action')" -eq 1 ] && pass "exactly one message" || fail "more than one message"

# --- a dismissed menu sends nothing: proved by the next choice's message, which takes the same
# way and comes after anything the dismissed menu could have sent
set_mark
xdotool mousemove "$fx" "$fy" click 3
expect_menu_open "the footswitch's menu opens again"
catch_up
xdotool mousemove 340 300
catch_up
wait_menu_takes_release "$menu_seen"
xdotool click 1
nudge_if_missed '^menu closed$'
expect_line "a click outside dismisses the menu" '^menu closed$'
xdotool mousemove "$fx" "$fy" click 3
expect_menu_open "the footswitch's menu opens a third time"
catch_up
choose_learn_on_footswitch
expect_line "the next choice sends its message" '^action Velmor4StateButton3PDTMidiLearn midiLearn'
[ "$(since_mark | grep -c '^action')" -eq 1 ] && pass "a dismissed menu sends nothing" \
    || fail "a dismissed menu sent a message: $(since_mark | grep '^action' | head -n 1)"

# --- the knob turns with a left drag
set_mark
xdotool mousemove "$kx" "$ky" mousedown 1
for step in 1 2 3 4 5 6; do xdotool mousemove_relative -- 0 -6; done
xdotool mouseup 1
expect_line "a left drag up turns the pedal knob" '^value pedalPosKnob_ 0\.(5[0-9]*[1-9]|[6-9])'

# --- knobs keep the slider's behaviour: a hot spot sets the type knob, a double-click resets
set_mark
click_seen "$tx" "$ty" type4ShortcutButton_
expect_line "the MuLP hot spot sets the type knob to 0.6" '^value filterTypeKnob_ 0\.60*$'

set_mark
xdotool mousemove "$ex" "$ey" mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove_relative -- 0 -8; done
xdotool mouseup 1
expect_line "a left drag turns the attack knob" '^value envAttackKnob_ '
catch_up
set_mark
xdotool mousemove "$ex" "$ey" click --repeat 2 --delay 80 1
expect_line "a double-click resets the attack knob to 0.2" '^value envAttackKnob_ 0\.20*$'

# --- the knob's learn menu opens on the press; choosing by releasing over the item works
set_mark
xdotool mousemove "$kx" "$ky" mousedown 3
expect_menu_open "the knob's menu opens on the press"
catch_up
screenshot kit_gallery_menu.png $size || fail "screenshot"
wait_highlighted 3
catch_up
xdotool mouseup 3
nudge_if_missed '^action'
expect_line "choosing Clear Controllers on the knob sends its message" \
    '^action VelmorKnobMidiLearn midiClear paramName:pedalPosKnob_$'
# a move would have come with the press, before the menu's message
expect_no_line "a right click never moves the knob" '^value pedalPosKnob_'

# --- the about box: shown modally from its hot spot, closed by a click on the picture
set_mark
click_seen "$ax" "$ay" aboutShowButton_
expect_line "the about hot spot shows the about box, modal" '^about shown 1$'
screenshot kit_gallery_about.png $size || fail "screenshot"
set_mark
click_seen "$((ox + 160))" "$((oy + 120))" versionLabel_
expect_nothing_before "a click on the version label leaves the about box open" '^about hidden$' \
    '^pointer up .* on versionLabel_$'
# closed by a double-click over the footswitch: neither click reaches it, however fast
toggled=1
for delay in 120 25; do
    if [ "$delay" = 25 ]; then
        set_mark
        click_seen "$ax" "$ay" aboutShowButton_
        expect_line "the about box opens again" '^about shown 1$'
    fi
    set_mark
    xdotool mousemove "$fx" "$fy" click --repeat 2 --delay "$delay" 1
    jiggle
    expect_line "a click on the about picture closes it (double-click, $delay ms)" '^about hidden$'
    expect_line "  the second press lands on nothing" '^pointer down [0-9]+ [0-9]+ on clickShield$'
    # a click elsewhere on the footswitch is not part of that double-click
    toggled=$((1 - toggled))
    click_seen "$((fx + 20))" "$((fy + 20))" bypassButton_
    expect_line "  the footswitch takes clicks again" "^toggle bypassButton_ $toggled\$"
    # either click of the double-click, had it reached the footswitch, would have toggled it first
    [ "$(since_mark | grep -c '^toggle bypassButton_')" -eq 1 ] \
        && pass "  the double-click that closes the about box reaches nothing beneath" \
        || fail "  the double-click that closes the about box reached the footswitch"
done

# opened by a double-click on its hot spot: the second click does not close it at once
for delay in 120 25; do
    set_mark
    xdotool mousemove "$ax" "$ay" click --repeat 2 --delay "$delay" 1
    jiggle
    expect_line "a double-click on the hot spot opens the about box ($delay ms)" '^about shown 1$'
    expect_nothing_before "  and its second click leaves it open" '^about hidden$' \
        '^pointer up [0-9]+ [0-9]+ on clickShield$'
    set_mark
    click_seen "$((ox + 160))" "$((oy + 300))" aboutContainer_
    expect_line "  a click on the picture closes it" '^about hidden$'
done

window_result gallery
