#!/usr/bin/env bash
# The plug-in's own window, opened by our window host from the plug-in as a user installs it
# (tools/install-plugins.sh into ~/.vst3 and ~/.vst), driven with real pointer events and read back
# through the host and from the screen. Run under an X server (tools/with-xvfb.sh):
#   window_test.sh WINDOW_HOST vst3|vst2 BUILD_DIR OUTPUT_DIR
#
# Every run gets a temporary HOME, a common data folder of its own with a small factory set and a
# manual (mounted where the plug-in looks, for the host alone: tools/with-common-data.sh), and a
# stub xdg-open first on PATH that logs its argument list.
# Screenshots (OUTPUT_DIR/FORMAT_*.png): defaults, the options menu, the learn menu, the about box,
# a loaded and a modified preset, the overwrite question, the preset menu with a link to "/".
# KEEP_WINDOW_LOG=FILE keeps the host's event log.
set -uo pipefail

host=$1
format=$2
build=$3
out=$4
# fail, pass, set_mark, since_mark, the wait_* family, centre_of: the checks every window test
# shares; it makes `work` (this run's folder) and `log` (the host's event log)
source "$(dirname "$0")/../../kit/window_checks.sh"
# Nearly every wait here is for what a pointer event should bring about: all of them nudge the
# pointer as a hand would (window_checks.sh says why).
nudging=1

on_failure() {
    echo "---- xdg-open calls"; opener_log
}
keep_log() { [ -n "${KEEP_WINDOW_LOG:-}" ] && cp "$log" "$KEEP_WINDOW_LOG"; window_finish; }
trap keep_log EXIT

check() { # description, condition... (checked now)
    local what=$1; shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

# --- folders: nothing of the test machine is read or written
export HOME=$work/home
common=$work/common
mkdir -p "$HOME" "$common/Velmor/Default Presets/SonovraQT2914/Ver.1.0.0" "$common/Velmor/User Manuals"
"$(dirname "$0")/../../../tools/install-plugins.sh" "$build" > /dev/null || { echo "installing the plug-ins failed"; exit 1; }
case $format in
    vst3) plugin="$HOME/.vst3/SonovraQT2914.vst3" ;;
    vst2) plugin="$HOME/.vst/SonovraQT2914.so" ;;
esac
# the plug-in finds it at its real place (/opt on Linux), in the host's own mount namespace
manual="/opt/Velmor/User Manuals/SonovraQT2914 Manual.pdf"
printf '%%PDF-1.4 placeholder\n' > "$common/Velmor/User Manuals/SonovraQT2914 Manual.pdf"
# a small factory set: two of the committed presets
factory="$(cd "$(dirname "$0")/../../.." && pwd)/presets/factory"
cp "$factory/A-B Pairs/Rhythm Funk (A).vqtp" "$factory/A-B Pairs/Lead Sweep (B).vqtp" \
    "$common/Velmor/Default Presets/SonovraQT2914/Ver.1.0.0/"
# the variable that once moved the common data folder in test builds moves nothing now: a set
# behind it must not arrive
mkdir -p "$work/decoy/Velmor/Default Presets/SonovraQT2914/Ver.1.0.0"
cp "$factory/A-B Pairs/Rhythm Funk (A).vqtp" "$work/decoy/Velmor/Default Presets/SonovraQT2914/Ver.1.0.0/Decoy.vqtp"
export QT2914_COMMON_DATA_DIR=$work/decoy
# The stub opener writes each call's record ("call", then "arg VALUE" per argument) into a file of
# its own and renames it into the calls folder when it is whole: a reader never sees half a record.
calls=$work/xdg-open-calls
mkdir -p "$work/bin" "$calls"
cat > "$work/bin/xdg-open" << STUB
#!/bin/sh
partial=\$(mktemp '$calls/.partial.XXXXXX') || exit 1
{ echo call; for a in "\$@"; do printf 'arg %s\n' "\$a"; done; } > "\$partial"
mv "\$partial" "$calls/\$(date +%s%N).\$\$"
STUB
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

# the whole records so far, in the order of the calls
opener_log() { find "$calls" -maxdepth 1 -type f ! -name '.*' -printf '%f\n' | sort | sed "s|^|$calls/|" | xargs -r cat; }
calls_logged() { find "$calls" -maxdepth 1 -type f ! -name '.*' | wc -l; }
calls_reach() { [ "$(calls_logged)" -ge "$1" ]; }

# --- talking to the host

source "$(dirname "$0")/host_commands.sh"

# the plug-in's window on the screen (the host puts it at 40,40), and a square from the same
# corner that also holds the popup menus
window_area=325x454+40+40
menu_area=500x500+40+40

shows_frame() { local r; r=$(cmd frame "$1"); [ "${r% *}" = "$2" ]; }
# until the control shows frame FRAME (of strip STRIP), or the cap
wait_frame() { # name, "strip frame"
    wait_until "$wait_cap" shows_frame "$1" "$2" && return 0
    echo "  $1 shows $(cmd frame "$1" | cut -d' ' -f1,2), expected $2"
    return 1
}

value_is() { # name, expected value (5 decimals), read back through the host
    local v
    v=$(cmd get "$1")
    [ "$v" = "$2" ] || { echo "  $1 is $v, expected $2"; return 1; }
}
value_becomes() { wait_until "$wait_cap" value_is "$1" "$2" > /dev/null || value_is "$1" "$2"; }

# the lines logged since the mark about one parameter, joined
param_story() { since_mark | grep -E "^(param|gesture) $1 " | cut -d' ' -f1,3 | paste -sd' '; }

one_gesture() { # name: exactly one begin ... end around the values sent
    local story
    story=$(param_story "$1")
    [[ "$story" =~ ^gesture\ begin(\ param\ [0-9.]+)+\ gesture\ end$ ]] || { echo "  $1: $story"; return 1; }
}

# until the host has seen N change gestures on the parameter end since the mark
gestures_ended() { [ "$(since_mark | grep -c "^gesture $1 end$")" -ge "$2" ]; } # parameter, N
wait_gesture_end() { wait_until "$wait_cap" gestures_ended "$1" "${2:-1}"; }

# drag_up NAME PARAMETER PIXELS: a left drag upwards on a knob (the window takes the press, the
# moves and the release in the order they were sent), then waits until the host has seen the
# change gesture end
drag_up() {
    read -r x y <<< "$(centre_of "$1")"
    xdotool mousemove "$x" "$y" mousedown 1
    for _ in $(seq $(($3 / 5))); do xdotool mousemove_relative -- 0 -5; done
    xdotool mouseup 1
    wait_gesture_end "$2" || { fail "$1: the drag ended no change"; return 1; }
}

# The proof that the window has handled every pointer event sent so far: two clicks on the sweep
# key (which ends as it was), each seen by the host as a change. The window takes pointer events
# in order, so anything an earlier event set off has reached the host before the proof's first
# line; before_proof gives the lines since the mark that came before it.
prove_caught_up() {
    local n
    for n in 1 2; do
        click_on sweepTypeButton_
        wait_gesture_end sweepDownOn "$n" || { fail "the window did not take the proof's click"; return 1; }
    done
}
before_proof() { since_mark | sed '/^gesture sweepDownOn begin$/,$d'; }

frame_for() { awk -v v="$1" -v n="$2" 'BEGIN { x = v * n; f = int(x); if (x - f > 0.5 || (x - f == 0.5 && f % 2 == 1)) f++; print f }'; }

# the window is on the screen and drawn: the q knob shows the value the host reads
shows_controls() { local q; q=$(cmd get q); wait_frame qKnob_ "0 $(frame_for "$q" 100)"; }

name_is() { # which of "NAME", "NAME*", "NAME**" the preset name shows
    [ "$(cmd text "$1|$1*|$1**")" = "$2" ]
}

# shot NAME GEOMETRY REFERENCE: waits until the screen in GEOMETRY has changed from REFERENCE and
# settled, keeps that picture as OUTPUT/FORMAT_NAME.png and passes or fails DESCRIPTION
shot() { # description, name, geometry, reference
    if wait_region_changed "$3" "$4" "$out/${format}_$2.png"; then
        pass "$1"
        echo "screenshot: $out/${format}_$2.png"
        return 0
    fi
    fail "$1"
    return 1
}

# closes the open menu: Escape, and clicks outside it until it has gone
menu_gone_or_click_outside() { menu_closed && return 0; xdotool mousemove 600 700 click 1; return 1; }

# ---------------------------------------------------------------------------------------------
touch "$work/commands"
start_app "$(dirname "$0")/../../../tools/with-common-data.sh" "$common" "$host" "$format" "$plugin" "$work"
if ! wait_for "$wait_cap" '^ready'; then fail "the plug-in's window did not open"; exit 1; fi
cmd targets > /dev/null
check "the window shows every control at its default" wait_frame qKnob_ "0 50"
for row in "bypassButton_ 0 2" "sweepTypeButton_ 0 0" "linkOnButton_ 0 0" "pedalPosKnob_ 0 0" \
           "rangeKnob_ 0 50" "envAmountKnob_ 0 0" "envAttackKnob_ 0 20" "envReleaseKnob_ 0 50" \
           "levelKnob_ 0 50" "filterTypeKnob_ 0 0" "abButton_ 0 0" "abCopyButton_ 0 0"; do
    read -r name strip frame <<< "$row"
    check "  $name at its default frame" wait_frame "$name" "$strip $frame"
done
check "the factory set reached the user folder" test -f "$HOME/Documents/Velmor/Presets/SonovraQT2914/Rhythm Funk (A).vqtp"
check "  from its own place, not from a folder an environment variable names" \
    test ! -e "$HOME/Documents/Velmor/Presets/SonovraQT2914/Decoy.vqtp"
expect_until "the preset name shows Init, marked: no such file" name_is Init 'Init*'
cmd screenshot "$out/${format}_defaults.png" 325 454 > /dev/null && echo "screenshot: $out/${format}_defaults.png"

# --- the click table: each control, its value read back through the host, its frame on screen
set_mark
click_on bypassButton_
check "footswitch: the effect goes off" wait_for "$wait_cap" '^param onBypass 0\.00000'
check "  in one gesture" wait_gesture_end onBypass
check "    exactly" one_gesture onBypass
check "  read back" value_is onBypass 0.00000
check "  LED dark on screen" wait_frame bypassButton_ "0 0"

for key in "sweepTypeButton_ sweepDownOn" "linkOnButton_ linkOn"; do
    read -r name parameter <<< "$key"
    set_mark
    click_on "$name"
    check "$name: on" wait_for "$wait_cap" "^param $parameter 1\.00000"
    check "  in one gesture" wait_gesture_end "$parameter"
    check "    exactly" one_gesture "$parameter"
    check "  read back" value_is "$parameter" 1.00000
    check "  LED lit on screen" wait_frame "$name" "0 1"
done

set_mark
click_on type4ShortcutButton_
check "MuLP hot spot: type 3" wait_for "$wait_cap" '^param filterType 0\.60000'
check "  in one gesture" wait_gesture_end filterType
check "    exactly" one_gesture filterType
check "  the type knob points at MuLP" wait_frame filterTypeKnob_ "0 3"

set_mark
click_on type4ShortcutButton_
prove_caught_up
check "the hot spot of the current type sends nothing" test -z "$(before_proof | grep -E '^(param|gesture) filterType ')"

set_mark
drag_up qKnob_ q 40
check "q knob drag: q rises" has_line '^param q 0\.(5[0-9]*[1-9]|[6-9])'
check "  one gesture for the whole drag" one_gesture q
q=$(cmd get q)
check "  the knob shows the value the host reads ($q)" wait_frame qKnob_ "0 $(frame_for "$q" 100)"

set_mark
read -r x y <<< "$(centre_of qKnob_)"
xdotool mousemove "$x" "$y" keydown alt click 1 keyup alt
check "Alt-click: q back to 0.5" wait_for "$wait_cap" '^param q 0\.50000'
check "  in one gesture" wait_gesture_end q
check "    exactly" one_gesture q
check "  frame 50" wait_frame qKnob_ "0 50"

set_mark
drag_up envAttackKnob_ envAttack 30
check "attack knob drag" has_line '^param envAttack '
set_mark
read -r x y <<< "$(centre_of envAttackKnob_)"
xdotool mousemove "$x" "$y" click --repeat 2 --delay 80 1
check "double-click: attack back to 0.2" wait_for "$wait_cap" '^param envAttack 0\.20000'
check "  frame 20" wait_frame envAttackKnob_ "0 20"

set_mark
drag_up levelKnob_ level 40
check "level knob drag on channel A" has_line '^param level '
levelA=$(cmd get level)

set_mark
click_on abButton_
check "A/B: channel B loads its own values" wait_for "$wait_cap" '^param level 0\.50000'
check "  the footswitch is back on with B" value_becomes onBypass 1.00000
check "  the switch shows B" wait_frame abButton_ "0 1"
check "  the copy button shows B to A" wait_frame abCopyButton_ "1 0"

set_mark
click_on abCopyButton_
prove_caught_up
check "copy B to A sends no parameter" test -z "$(before_proof | grep '^param')"
set_mark
click_on abButton_
check "back to A: A now holds B's values (level was $levelA)" wait_for "$wait_cap" '^param level 0\.50000'
check "  the copy button shows A to B" wait_frame abCopyButton_ "0 0"

# --- automation from the host's audio thread reaches the screen; nothing comes back
set_mark
cmd automate q 0.8 > /dev/null
if wait_for "$wait_cap" '^(shown|notshown) q '; then
    line=$(since_mark | grep -E '^(shown|notshown) q ' | head -n 1)
    check "automated q reaches the screen ($line ms)" grep -q '^shown' <<< "$line"
    echo "latency: $format q automation to screen: $(awk '{ print $4 }' <<< "$line") ms"
else
    fail "the watcher never reported"
fi
# the window has drawn the value: a write back would come from that refresh, before the proof
prove_caught_up
check "  nothing is written back to the host" test -z "$(before_proof | grep -E '^(param|gesture) q ')"
check "  read back 0.8" value_is q 0.80000

for row in "level 0.25 levelKnob_" "pedalPos 0.66 pedalPosKnob_" "filterType 1.0 filterTypeKnob_" "onBypass 0.0 bypassButton_"; do
    read -r parameter value name <<< "$row"
    set_mark
    cmd automate "$parameter" "$value" > /dev/null
    check "automated $parameter $value shows" wait_for "$wait_cap" "^shown $parameter "
    since_mark | grep -E "^shown $parameter " | awk -v f="$format" '{ print "latency: " f " " $2 " automation to screen: " $4 " ms" }'
done

# --- MIDI learn: "Learn" on the pedal knob, then a controller moves the pedal
# each controller while learning is learned; once learned, the next one moves the pedal
cc_moves_pedal() { cmd cc 1 11 64 > /dev/null; shows_frame pedalPosKnob_ "0 50"; }
set_mark
grab_region "$work/before-menu.png" "$menu_area"
read -r x y <<< "$(centre_of pedalPosKnob_)"
xdotool mousemove "$x" "$y" mousedown 3
if wait_until "$wait_cap" menu_open; then
    seen=$(now_us)
    without_nudges shot "the pedal's learn menu opens on the press" learn_menu "$menu_area" "$work/before-menu.png"
    check "  Learn shows highlighted under the pointer" move_until_lit learn 1
    wait_menu_takes_release "$seen"
    xdotool mouseup 3
    check "  releasing over it closes the menu" wait_until "$wait_cap" menu_closed
    check "after Learn, controller 11 moves the pedal (to 64/127)" wait_until "$wait_cap" cc_moves_pedal
    cmd cc 1 11 127 > /dev/null
    check "  and to the top" wait_frame pedalPosKnob_ "0 100"
else
    xdotool mouseup 3
    fail "the pedal's learn menu did not open"
fi

# --- the about box: shown from its hot spot, closed by a click on its picture
grab_region "$work/before-about.png" "$window_area"
click_on aboutShowButton_
if shot "the about hot spot shows the about box" about "$window_area" "$work/before-about.png"; then
    read -r x y <<< "$(centre_of bypassButton_)"
    xdotool mousemove "$x" "$y" click 1
    check "  a click on its picture closes it" wait_region_changed "$window_area" "$out/${format}_about.png"
fi

# --- the options menu: folder, manual, web page go to xdg-open as one argument each
grab_region "$work/before-menu.png" "$menu_area"
if click_until_menu fileButton_; then
    without_nudges shot "FILE opens the options menu" options_menu "$menu_area" "$work/before-menu.png"
    xdotool key Escape
    check "  Escape or a click outside closes it" wait_until "$wait_cap" menu_gone_or_click_outside
else
    fail "FILE opens the options menu"
fi

open_options_item 3 "Go to Preset Folder..." && check "Go to Preset Folder... opens the folder" wait_until "$wait_cap" calls_reach 1
open_options_item 4 "User Manual" && check "User Manual opens the manual" wait_until "$wait_cap" calls_reach 2
open_options_item 5 "Velmor Website" && check "Velmor Website opens the web page" wait_until "$wait_cap" calls_reach 3
expected_calls="call
arg $HOME/Documents/Velmor/Presets/SonovraQT2914
call
arg $manual
call"
check "  each target is one argument" test "$(opener_log | head -n 5)" = "$expected_calls"
check "  the web page is an https address" grep -q '^arg https://' <<< "$(opener_log | sed -n 6p)"
check "  nothing else was opened" test "$(opener_log | wc -l)" -eq 6

# --- presets: next loads the first preset clean; automation marks it modified exactly once
set_mark
click_on presetIncButton_
check "next: the first preset loads" wait_for "$wait_cap" '^param level '
check "  its name shows without the mark" wait_until "$wait_cap" name_is 'Lead Sweep (B)' 'Lead Sweep (B)'
cmd screenshot "$out/${format}_preset_loaded.png" 325 454 > /dev/null && echo "screenshot: $out/${format}_preset_loaded.png"
check "  and keeps it" name_is 'Lead Sweep (B)' 'Lead Sweep (B)'
set_mark
cmd automate level 0.9 > /dev/null
check "  automated level shows" wait_for "$wait_cap" '^shown level '
check "  the name gains one mark" wait_until "$wait_cap" name_is 'Lead Sweep (B)' 'Lead Sweep (B)*'
set_mark
cmd automate level 0.1 > /dev/null
# the refresh that drew the knob also set the name
check "  automated again" wait_for "$wait_cap" '^shown level '
check "  still exactly one mark" name_is 'Lead Sweep (B)' 'Lead Sweep (B)*'
cmd screenshot "$out/${format}_preset_modified.png" 325 454 > /dev/null && echo "screenshot: $out/${format}_preset_modified.png"

# "Save Preset" on that preset asks before overwriting it; CANCEL leaves the file as it was
preset_file="$HOME/Documents/Velmor/Presets/SonovraQT2914/Lead Sweep (B).vqtp"
before=$(md5sum < "$preset_file")
grab_region "$work/before-question.png" "$window_area"
if open_options_item 1 "Save Preset" \
    && shot "Save Preset on a preset file asks first" overwrite_question "$window_area" "$work/before-question.png"; then
    xdotool mousemove $((40 + 179 + 66)) $((40 + 307 + 25)) click 1
    check "  CANCEL closes the question" wait_region_changed "$window_area" "$out/${format}_overwrite_question.png"
    check "  CANCEL leaves the preset file as it was" test "$(md5sum < "$preset_file")" = "$before"
fi

# --- a link to "/" among the presets (links are followed): the presets beside it and in a folder
# after it stay listed, so previous and next reach them. The time from the click to the name on
# screen is printed for each press, first without the link, then with it (not checked: the screen
# reads of this script take part of it)
presets=$HOME/Documents/Velmor/Presets/SonovraQT2914
mkdir -p "$presets/Z Later"
cp "$factory/Bass/Bass Wah.vqtp" "$presets/Z Later/"
shown_names="Lead Sweep (B)|Rhythm Funk (A)|Bass Wah|Lead Sweep (B)*|Rhythm Funk (A)*|Bass Wah*"
shows_preset() { [ "$(cmd text "$shown_names")" = "$1" ]; }
step_to() { # situation, button, the preset it leads to
    local start
    start=$(now_us)
    click_on "$2"
    if wait_until "$wait_cap" shows_preset "$3"; then
        pass "$1, $2 shows $3"
        echo "latency: $format $2 $1, click to the name on screen: $((($(now_us) - start) / 1000)) ms"
    else
        fail "$1, $2 shows $3 (it shows $(cmd text "$shown_names"))"
    fi
    check "  and no alert" test "$(cmd dialog)" = none
}
step_to "without a link" presetIncButton_ 'Rhythm Funk (A)'
step_to "without a link" presetDecButton_ 'Lead Sweep (B)'
ln -s / "$presets/A System"
step_to "with a link to /" presetIncButton_ 'Rhythm Funk (A)'
step_to "with a link to /" presetDecButton_ 'Lead Sweep (B)'
step_to "with a link to /" presetDecButton_ 'Bass Wah'
step_to "with a link to /" presetIncButton_ 'Lead Sweep (B)'
# the preset menu as the player sees it: the linked tree, the later folder, the presets, and the
# line that says the list was cut
grab_region "$work/before-menu.png" "$menu_area"
if click_until_menu presetMenu_; then
    without_nudges shot "with a link to /, the preset menu opens" preset_menu_link "$menu_area" "$work/before-menu.png"
    xdotool key Escape
    check "  Escape or a click outside closes it" wait_until "$wait_cap" menu_gone_or_click_outside
else
    fail "with a link to /, the preset menu opens"
fi
rm "$presets/A System"
rm -r "$presets/Z Later"

# --- closing the window with a menu open
kept=$(cmd get level)
check "the options menu is open before closing" click_until_menu fileButton_
check "closing the window with the menu open" test "$(cmd close)" = closed
check "  the menu goes with the window" wait_until "$wait_cap" menu_closed
check "  the host goes on (level still reads back)" value_is level "$kept"

set_mark
cmd open > /dev/null
check "the window opens again" wait_for "$wait_cap" '^ready'
check "  and shows its controls" shows_controls
grab_region "$work/before-about.png" "$window_area"
click_on aboutShowButton_
check "  the about box is open before closing" wait_region_changed "$window_area" "$work/before-about.png"
check "closing the window with the about box open" test "$(cmd close)" = closed
check "  the host goes on" value_is level "$kept"

# (last: the right button held on the menu is released after the window has gone, and the
# plug-in never hears of that release)
set_mark
cmd open > /dev/null
check "the window opens once more" wait_for "$wait_cap" '^ready'
check "  and shows its controls" shows_controls
read -r x y <<< "$(centre_of pedalPosKnob_)"
xdotool mousemove "$x" "$y" mousedown 3
check "  a learn menu is open before closing" wait_until "$wait_cap" menu_open
check "closing the window with the learn menu open" test "$(cmd close)" = closed
xdotool mouseup 3
check "  that menu goes too" wait_until "$wait_cap" menu_closed
check "  the host goes on" value_is level "$kept"
check "closing wrote the settings file" test -f "$HOME/Documents/Velmor/Settings/SonovraQT2914.setting"

cmd quit > /dev/null
wait "$app_pid"; status=$?; app_pid=""
check "the host ends cleanly (status $status)" test $status -eq 0

window_result window
