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
# a loaded and a modified preset, the overwrite question. KEEP_WINDOW_LOG=FILE keeps the host's event log.
set -uo pipefail

host=$1
format=$2
build=$3
out=$4
mkdir -p "$out"
work=$(mktemp -d /tmp/qt2914-window.XXXXXX)
log=$work/events.log
host_pid=""
# fail, pass, set_mark, since_mark, wait_for, centre_of: the checks every window test shares
source "$(dirname "$0")/../../kit/window_checks.sh"

finish() {
    if [ -n "$host_pid" ]; then
        kill "$host_pid" 2> /dev/null
        wait "$host_pid" 2> /dev/null
    fi
    if [ $failures -ne 0 ]; then
        echo "---- host events"; cat "$log"
        echo "---- host output"; cat "$work/host.out"
        echo "---- xdg-open calls"; cat "$work/xdg-open.log" 2> /dev/null
    fi
    [ -n "${KEEP_WINDOW_LOG:-}" ] && cp "$log" "$KEEP_WINDOW_LOG"
    rm -rf "$work"
}
trap finish EXIT

check() { # description, condition...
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
mkdir -p "$work/bin"
cat > "$work/bin/xdg-open" << STUB
#!/bin/sh
{ echo call; for a in "\$@"; do printf 'arg %s\n' "\$a"; done; } >> '$work/xdg-open.log'
STUB
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

# --- talking to the host

source "$(dirname "$0")/host_commands.sh"

# until the control shows frame FRAME (of strip STRIP), or a generous cap
wait_frame() { # name, "strip frame"
    local deadline=$((SECONDS + 10)) reading
    while [ $SECONDS -le $deadline ]; do
        reading=$(cmd frame "$1")
        [ "${reading% *}" = "$2" ] && return 0
        sleep 0.05
    done
    echo "  $1 shows ${reading% *}, expected $2"
    return 1
}

value_is() { # name, expected value (5 decimals), read back through the host
    local v
    v=$(cmd get "$1")
    [ "$v" = "$2" ] || { echo "  $1 is $v, expected $2"; return 1; }
}

# the lines logged since the mark about one parameter, joined
param_story() { since_mark | grep -E "^(param|gesture) $1 " | cut -d' ' -f1,3 | paste -sd' '; }

one_gesture() { # name: exactly one begin ... end around the values sent
    local story
    story=$(param_story "$1")
    [[ "$story" =~ ^gesture\ begin(\ param\ [0-9.]+)+\ gesture\ end$ ]] || { echo "  $1: $story"; return 1; }
}

drag_up() { # name pixels
    read -r x y <<< "$(centre_of "$1")"
    xdotool mousemove "$x" "$y" mousedown 1
    for _ in $(seq $(($2 / 5))); do xdotool mousemove_relative -- 0 -5; sleep 0.02; done
    xdotool mouseup 1
}

# waits until the host has seen the last parameter line settle (no new line for a few replies)
settle() {
    local before after
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        before=$(wc -l < "$log"); cmd frame qKnob_ > /dev/null; sleep 0.1; after=$(wc -l < "$log")
        [ $((after - before)) -le 1 ] && return 0
    done
}

frame_for() { awk -v v="$1" -v n="$2" 'BEGIN { x = v * n; f = int(x); if (x - f > 0.5 || (x - f == 0.5 && f % 2 == 1)) f++; print f }'; }

# ---------------------------------------------------------------------------------------------
touch "$work/commands"
"$(dirname "$0")/../../../tools/with-common-data.sh" "$common" \
    "$host" "$format" "$plugin" "$work" > "$work/host.out" 2>&1 &
host_pid=$!
if ! wait_for 60 '^ready'; then fail "the plug-in's window did not open"; exit 1; fi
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
check "the preset name shows Init, marked: no such file" test "$(cmd text 'Init|Init*|Init**')" = "Init*"
cmd screenshot "$out/${format}_defaults.png" 325 454 > /dev/null && echo "screenshot: $out/${format}_defaults.png"

# --- the click table: each control, its value read back through the host, its frame on screen
set_mark
click_on bypassButton_
check "footswitch: the effect goes off" wait_for 10 '^param onBypass 0\.00000'
settle
check "  in one gesture" one_gesture onBypass
check "  read back" value_is onBypass 0.00000
check "  LED dark on screen" wait_frame bypassButton_ "0 0"

for key in "sweepTypeButton_ sweepDownOn" "linkOnButton_ linkOn"; do
    read -r name parameter <<< "$key"
    set_mark
    click_on "$name"
    check "$name: on" wait_for 10 "^param $parameter 1\.00000"
    settle
    check "  in one gesture" one_gesture "$parameter"
    check "  read back" value_is "$parameter" 1.00000
    check "  LED lit on screen" wait_frame "$name" "0 1"
done

set_mark
click_on type4ShortcutButton_
check "MuLP hot spot: type 3" wait_for 10 '^param filterType 0\.60000'
settle
check "  in one gesture" one_gesture filterType
check "  the type knob points at MuLP" wait_frame filterTypeKnob_ "0 3"

set_mark
click_on type4ShortcutButton_
settle
check "the hot spot of the current type sends nothing" test -z "$(param_story filterType)"

set_mark
drag_up qKnob_ 40
check "q knob drag: q rises" wait_for 10 '^param q 0\.(5[0-9]*[1-9]|[6-9])'
settle
check "  one gesture for the whole drag" one_gesture q
q=$(cmd get q)
check "  the knob shows the value the host reads ($q)" wait_frame qKnob_ "0 $(frame_for "$q" 100)"

set_mark
read -r x y <<< "$(centre_of qKnob_)"
xdotool mousemove "$x" "$y" keydown alt click 1 keyup alt
check "Alt-click: q back to 0.5" wait_for 10 '^param q 0\.50000'
settle
check "  in one gesture" one_gesture q
check "  frame 50" wait_frame qKnob_ "0 50"

set_mark
drag_up envAttackKnob_ 30
check "attack knob drag" wait_for 10 '^param envAttack '
settle
set_mark
read -r x y <<< "$(centre_of envAttackKnob_)"
xdotool mousemove "$x" "$y" click --repeat 2 --delay 80 1
check "double-click: attack back to 0.2" wait_for 10 '^param envAttack 0\.20000'
settle
check "  frame 20" wait_frame envAttackKnob_ "0 20"

set_mark
drag_up levelKnob_ 40
check "level knob drag on channel A" wait_for 10 '^param level '
settle
levelA=$(cmd get level)

set_mark
click_on abButton_
check "A/B: channel B loads its own values" wait_for 10 '^param level 0\.50000'
settle
check "  the footswitch is back on with B" value_is onBypass 1.00000
check "  the switch shows B" wait_frame abButton_ "0 1"
check "  the copy button shows B to A" wait_frame abCopyButton_ "1 0"

set_mark
click_on abCopyButton_
settle
check "copy B to A sends no parameter" test -z "$(since_mark | grep '^param')"
click_on abButton_
check "back to A: A now holds B's values (level was $levelA)" wait_for 10 '^param level 0\.50000'
settle
check "  the copy button shows A to B" wait_frame abCopyButton_ "0 0"

# --- automation from the host's audio thread reaches the screen; nothing comes back
set_mark
cmd automate q 0.8 > /dev/null
if wait_for 10 '^(shown|notshown) q '; then
    line=$(since_mark | grep -E '^(shown|notshown) q ' | head -n 1)
    check "automated q reaches the screen ($line ms)" grep -q '^shown' <<< "$line"
    echo "latency: $format q automation to screen: $(awk '{ print $4 }' <<< "$line") ms"
else
    fail "the watcher never reported"
fi
settle
check "  nothing is written back to the host" test -z "$(param_story q)"
check "  read back 0.8" value_is q 0.80000
# the log would have shown a write: a click right after does
set_mark
click_on linkOnButton_
check "  (a click right after is seen)" wait_for 10 '^param linkOn '

for row in "level 0.25 levelKnob_" "pedalPos 0.66 pedalPosKnob_" "filterType 1.0 filterTypeKnob_" "onBypass 0.0 bypassButton_"; do
    read -r parameter value name <<< "$row"
    set_mark
    cmd automate "$parameter" "$value" > /dev/null
    check "automated $parameter $value shows" wait_for 10 "^shown $parameter "
    since_mark | grep -E "^shown $parameter " | awk -v f="$format" '{ print "latency: " f " " $2 " automation to screen: " $4 " ms" }'
done

# --- MIDI learn: "Learn" on the pedal knob, then a controller moves the pedal
set_mark
read -r x y <<< "$(centre_of pedalPosKnob_)"
xdotool mousemove "$x" "$y" mousedown 3
for _ in $(seq 200); do [ "$(cmd menu)" != none ] && break; sleep 0.05; done
if [ "$(cmd menu)" != none ]; then
    pass "the pedal's learn menu opens on the press"
    cmd screenshot "$out/${format}_learn_menu.png" 500 500 > /dev/null && echo "screenshot: $out/${format}_learn_menu.png"
    read -r ix iy _ <<< "$(cmd menuitem learn 1)"
    xdotool mousemove "$ix" "$iy"
    for _ in $(seq 200); do [[ "$(cmd menuitem learn 1)" == *highlighted ]] && break; sleep 0.05; done
    sleep 0.3
    xdotool mouseup 3
    # each controller while learning is learned; once learned, the next one moves the pedal
    learned=1
    for _ in $(seq 100); do
        cmd cc 1 11 64 > /dev/null
        sleep 0.1
        [ "$(cmd frame pedalPosKnob_ | cut -d' ' -f1,2)" = "0 50" ] && { learned=0; break; }
    done
    check "after Learn, controller 11 moves the pedal (to 64/127)" test $learned -eq 0
    cmd cc 1 11 127 > /dev/null
    check "  and to the top" wait_frame pedalPosKnob_ "0 100"
else
    xdotool mouseup 3
    fail "the pedal's learn menu did not open"
fi

# --- the about box
click_on aboutShowButton_
sleep 0.3
cmd screenshot "$out/${format}_about.png" 325 454 > /dev/null && echo "screenshot: $out/${format}_about.png"
read -r x y <<< "$(centre_of bypassButton_)"
xdotool mousemove "$x" "$y" click 1
settle

# --- the options menu: folder, manual, web page go to xdg-open as one argument each
open_options_item() { # item
    click_on fileButton_
    for _ in $(seq 200); do [ "$(cmd menu)" != none ] && break; sleep 0.05; done
    read -r ix iy _ <<< "$(cmd menuitem options "$1")"
    xdotool mousemove "$ix" "$iy"
    for _ in $(seq 200); do [[ "$(cmd menuitem options "$1")" == *highlighted ]] && break; sleep 0.05; done
    # a popup menu ignores a release in its first quarter second (see wait_highlighted)
    sleep 0.3
    xdotool click 1
    for _ in $(seq 200); do [ "$(cmd menu)" = none ] && break; sleep 0.05; done
}
calls_logged() { grep -c '^call$' "$work/xdg-open.log" 2> /dev/null || echo 0; }
wait_calls() { for _ in $(seq 200); do [ "$(calls_logged)" -ge "$1" ] && return 0; sleep 0.05; done; return 1; }

click_on fileButton_
for _ in $(seq 200); do [ "$(cmd menu)" != none ] && break; sleep 0.05; done
check "FILE opens the options menu" test "$(cmd menu)" != none
cmd screenshot "$out/${format}_options_menu.png" 500 500 > /dev/null && echo "screenshot: $out/${format}_options_menu.png"
xdotool key Escape
for _ in $(seq 100); do [ "$(cmd menu)" = none ] && break; xdotool mousemove 600 700 click 1; sleep 0.1; done

open_options_item 3
check "Go to Preset Folder... opens the folder" wait_calls 1
open_options_item 4
check "User Manual opens the manual" wait_calls 2
open_options_item 5
check "Velmor Website opens the web page" wait_calls 3
expected_calls="call
arg $HOME/Documents/Velmor/Presets/SonovraQT2914
call
arg $manual
call"
check "  each target is one argument" test "$(head -n 5 "$work/xdg-open.log")" = "$expected_calls"
check "  the web page is an https address" grep -q '^arg https://' "$work/xdg-open.log"

# --- presets: next loads the first preset clean; automation marks it modified exactly once
set_mark
click_on presetIncButton_
check "next: the first preset loads" wait_for 10 '^param level '
settle
check "  its name shows without the mark" test "$(cmd text 'Lead Sweep (B)|Lead Sweep (B)*|Lead Sweep (B)**')" = "Lead Sweep (B)"
cmd screenshot "$out/${format}_preset_loaded.png" 325 454 > /dev/null && echo "screenshot: $out/${format}_preset_loaded.png"
cmd automate level 0.9 > /dev/null
check "  automated level shows" wait_for 10 '^shown level '
for _ in $(seq 100); do [ "$(cmd text 'Lead Sweep (B)|Lead Sweep (B)*|Lead Sweep (B)**')" = "Lead Sweep (B)*" ] && break; sleep 0.05; done
check "  the name gains one mark" test "$(cmd text 'Lead Sweep (B)|Lead Sweep (B)*|Lead Sweep (B)**')" = "Lead Sweep (B)*"
cmd automate level 0.1 > /dev/null
check "  automated again" wait_for 10 '^shown level .* .*$'
settle
check "  still exactly one mark" test "$(cmd text 'Lead Sweep (B)|Lead Sweep (B)*|Lead Sweep (B)**')" = "Lead Sweep (B)*"
cmd screenshot "$out/${format}_preset_modified.png" 325 454 > /dev/null && echo "screenshot: $out/${format}_preset_modified.png"

# "Save Preset" on that preset asks before overwriting it; CANCEL leaves the file as it was
preset_file="$HOME/Documents/Velmor/Presets/SonovraQT2914/Lead Sweep (B).vqtp"
before=$(md5sum < "$preset_file")
open_options_item 1
sleep 0.5
cmd screenshot "$out/${format}_overwrite_question.png" 325 454 > /dev/null && echo "screenshot: $out/${format}_overwrite_question.png"
xdotool mousemove $((40 + 179 + 66)) $((40 + 307 + 25)) click 1
settle
check "  CANCEL leaves the preset file as it was" test "$(md5sum < "$preset_file")" = "$before"

# --- closing the window with a menu open
kept=$(cmd get level)
click_on fileButton_
for _ in $(seq 200); do [ "$(cmd menu)" != none ] && break; sleep 0.05; done
check "the options menu is open before closing" test "$(cmd menu)" != none
check "closing the window with the menu open" test "$(cmd close)" = closed
for _ in $(seq 200); do [ "$(cmd menu)" = none ] && break; sleep 0.05; done
check "  the menu goes with the window" test "$(cmd menu)" = none
check "  the host goes on (level still reads back)" value_is level "$kept"

set_mark
cmd open > /dev/null
check "the window opens again" wait_for 30 '^ready'
read -r x y <<< "$(centre_of pedalPosKnob_)"
xdotool mousemove "$x" "$y" mousedown 3
for _ in $(seq 200); do [ "$(cmd menu)" != none ] && break; sleep 0.05; done
check "  a learn menu is open before closing" test "$(cmd menu)" != none
check "closing the window with the learn menu open" test "$(cmd close)" = closed
xdotool mouseup 3
for _ in $(seq 200); do [ "$(cmd menu)" = none ] && break; sleep 0.05; done
check "  that menu goes too" test "$(cmd menu)" = none
check "  the host goes on" value_is level "$kept"
check "closing wrote the settings file" test -f "$HOME/Documents/Velmor/Settings/SonovraQT2914.setting"

set_mark
cmd open > /dev/null
check "the window opens once more" wait_for 30 '^ready'
click_on aboutShowButton_
sleep 0.3
check "closing the window with the about box open" test "$(cmd close)" = closed
check "  the host goes on" value_is level "$kept"

cmd quit > /dev/null
wait "$host_pid"; status=$?; host_pid=""
check "the host ends cleanly (status $status)" test $status -eq 0

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all window checks passed"
