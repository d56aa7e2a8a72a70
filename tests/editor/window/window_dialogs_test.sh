#!/usr/bin/env bash
# The plug-in window's dialogs as a player meets them, in the built VST3 or VST2 opened by our window
# host (tools/install-plugins.sh installs them into a temporary HOME), with real pointer events and
# typing under an X server (tools/with-xvfb.sh):
#   window_dialogs_test.sh WINDOW_HOST vst3|vst2 BUILD_DIR OUTPUT_DIR
#
# The desktop has no xdg-open here, the preset folder starts empty, and ~/.config/user-dirs.dirs is
# a FIFO that nothing writes to. Checked:
#  - the window opens all the same;
#  - previous and next with no preset do nothing;
#  - a preset of a newer version three folders down is loaded with its alert;
#  - the options menu's folder, manual and web page, which nothing can open, name where they are;
#  - a double-click (slow and fast) on a dialog's closing button - the alert's OK, the save
#    browser's SAVE and CANCEL, the overwrite question's CANCEL - never reaches the footswitch
#    beneath it;
#  - "Save Preset" on a write-protected preset says so at once, without the overwrite question, and
#    its OK returns to the window; a question whose save then fails (the preset write-protected or
#    a folder put in its place meanwhile) ends with the failure's alert, never back at the question;
#  - with a second instance's window opened and closed, this window's menus keep their look (VST2).
# Screenshots (OUTPUT_DIR/FORMAT_*.png): the four alerts (one for a preset with a long path), the
# save browser with a name typed, the options menu after the second window closed, a long preset
# name marked modified, and the write-protected preset's alert.
set -uo pipefail

host=$1
format=$2
build=$3
out=$4
source "$(dirname "$0")/window_host.sh"

on_failure() { echo "---- files"; find "$HOME/Documents" 2> /dev/null | sed "s|^$HOME||"; }

printf '%%PDF-1.4 placeholder\n' > "$manual_file"
mkdir -p "$presets" "$work/nobin" "$HOME/.config"
# a reader that waited for a writer here would never open the window
mkfifo "$HOME/.config/user-dirs.dirs"
# no xdg-open anywhere: the host's PATH holds an empty folder only
start_host PATH="$work/nobin"
pass "the window opens with a FIFO as ~/.config/user-dirs.dirs"
cmd targets > /dev/null

# the footswitch's frame and the parameter lines since the mark
footswitch_toggles() { since_mark | grep -c '^param onBypass '; }
toggles_reach() { [ "$(footswitch_toggles)" -ge "$1" ]; }

# double_click_spares_footswitch DESCRIPTION X Y DELAY_MS: a double-click at the window point X Y
# that closes the shown dialog; then a single click on the footswitch away from that point proves
# the window has handled both: exactly one toggle, the single click's, may follow
double_click_spares_footswitch() {
    set_mark
    click_at "$2" "$3" --repeat 2 --delay "$4"
    jiggle
    expect_answer "$1: the dialog closes" none dialog
    click_at 268 445
    if wait_until "$wait_cap" toggles_reach 1; then
        [ "$(footswitch_toggles)" -eq 1 ] && pass "$1: the second click did not reach the footswitch" \
            || fail "$1: the footswitch toggled $(footswitch_toggles) times"
    else
        fail "$1: the single click on the footswitch was not seen"
    fi
}

# --- previous and next with no preset in the folder: nothing at all
set_mark
click_on presetIncButton_
click_on presetDecButton_
click_on linkOnButton_
# the key's own change comes after anything previous and next set off
if wait_for "$wait_cap" '^param linkOn '; then
    [ -z "$(since_mark | grep '^param' | grep -v '^param linkOn ')" ] && pass "previous and next change no parameter" \
        || fail "previous or next changed: $(since_mark | grep '^param' | grep -v '^param linkOn ' | head -n 1)"
else
    fail "the link key's click was not seen"
fi
expect_answer "no alert about a preset that could not be read" none dialog
expect_answer "the preset name still shows Init, marked" "Init*" text 'Init|Init*'

# --- a preset of a newer version three folders down, with long names: next loads it, and its
# alert keeps the text between the warning sign and OK (looked at)
deep="$presets/Rhythm Funk Sessions From The Long Summer/Slow Attack Takes With Every Sweep/Tight Rooms"
mkdir -p "$deep"
factory="$(cd "$(dirname "$0")/../../.." && pwd)/presets/factory"
sed 's/presetVersion="1.0"/presetVersion="1.01"/' "$factory/A-B Pairs/Rhythm Funk (A).vqtp" \
    > "$deep/Lead With A Slow Attack And A Sweep That Takes Its Time.vqtp"
click_on presetIncButton_
expect_answer "next loads a newer preset three folders down and says so" alert dialog
shot newer_version_deep 325 454
click_at 163 332
expect_answer "its OK closes it" none dialog
rm -r "$presets/Rhythm Funk Sessions From The Long Summer"

# --- without an opener, each item says where its target is; the alert's OK, double-clicked,
# spares the footswitch beneath its corner
open_options_item 3
expect_answer "Go to Preset Folder... shows where the presets are" alert dialog
shot no_opener_folder 325 454
double_click_spares_footswitch "the alert's OK (120 ms)" 223 355 120

open_options_item 4
expect_answer "User Manual shows where the manual is" alert dialog
shot no_opener_manual 325 454
double_click_spares_footswitch "the alert's OK (25 ms)" 223 355 25

open_options_item 5
expect_answer "Velmor Website shows the address" alert dialog
shot no_opener_website 325 454
click_at 163 332
expect_answer "its OK closes it" none dialog

# --- the save browser: a double-click on SAVE or CANCEL, where they lie over the footswitch
save_as() { # name
    open_options_item 2
    expect_answer "Save Preset As... opens the save browser" browser dialog
    if [ -n "$1" ]; then
        # the name box, clicked: on a bare X server without a window manager the plug-in's window
        # only gets the keyboard from a click in it
        click_at 186 319
        xdotool type --delay 40 -- "$1"
        expect_answer "  SAVE is offered for \"$1\"" 1 offered save
    fi
}

save_as "Stomp"
shot save_browser 325 454
double_click_spares_footswitch "SAVE (120 ms)" 264 372 120
wait_until "$wait_cap" test -f "$presets/Stomp.vqtp" && pass "  Stomp.vqtp is saved" || fail "  Stomp.vqtp was not saved"

save_as "Rhythm Funk Lead With Slow Attack And Sweep"
double_click_spares_footswitch "SAVE (25 ms)" 264 372 25
wait_until "$wait_cap" test -f "$presets/Rhythm Funk Lead With Slow Attack And Sweep.vqtp" && pass "  the long name is saved" \
    || fail "  the long name was not saved"

save_as ""
double_click_spares_footswitch "CANCEL (120 ms)" 264 412 120
save_as ""
double_click_spares_footswitch "CANCEL (25 ms)" 264 412 25

# the long name marked modified: the name is shortened, the mark shows (looked at)
cmd automate level 0.9 > /dev/null
wait_for "$wait_cap" '^shown level ' || fail "automated level did not show"
shot long_name_modified 325 60

# --- the overwrite question ("Save Preset" on the saved preset): its CANCEL over the footswitch
open_options_item 1
expect_answer "Save Preset asks before overwriting" alert dialog
double_click_spares_footswitch "the overwrite question's CANCEL (120 ms)" 264 355 120

# --- "Save Preset" on a write-protected preset. The mode bits decide, so root (who may write
# anything) meets it as every player does. The message box's OK sits in the middle alone; the
# question's OK on the left, beside CANCEL.
alert_ok() { click_at 163 332; }
question_ok() { click_at 82 332; }
# expect_window_again DESCRIPTION: no dialog is left; when one is, says which, and closes it (the
# question by its CANCEL) so that the next check is judged on its own
expect_window_again() {
    wait_until "$wait_cap" answers none dialog && { pass "$1"; return; }
    local shown
    shown=$(cmd buttons)
    case $shown in
        "ok cancel") fail "$1 (the overwrite question is open)"; click_at 245 332 ;;
        ok) fail "$1 (an alert is still open)"; alert_ok ;;
        *) fail "$1 (the window shows: $(cmd dialog))" ;;
    esac
    wait_until "$wait_cap" answers none dialog || fail "  the dialog left open did not close"
}
# the preset's bytes, or what stands in its place
bytes_of() { if [ -f "$1" ]; then md5sum < "$1"; else echo "not a file"; fi; }
# expect_unchanged DESCRIPTION FILE BYTES
expect_unchanged() {
    [ "$(bytes_of "$2")" = "$3" ] && pass "$1" || fail "$1 (now: $(bytes_of "$2"))"
}

current="$presets/Rhythm Funk Lead With Slow Attack And Sweep.vqtp"
chmod 0444 "$current"
kept=$(bytes_of "$current")
open_options_item 1
expect_answer "Save Preset on a write-protected preset says so at once, without the question" ok buttons
shot save_preset_write_protected 325 454
alert_ok
expect_window_again "  its OK returns to the window"
expect_unchanged "  the preset keeps its bytes" "$current" "$kept"

# the question, and then the save fails: the failure's OK returns to the window, not to the question
chmod 0644 "$current"
kept=$(bytes_of "$current")
question_then_failed_save() { # what, command that makes the save fail
    open_options_item 1
    expect_answer "$1: Save Preset asks" "ok cancel" buttons
    "${@:2}"
    question_ok
    expect_answer "  the failure is said" ok buttons
    alert_ok
    expect_window_again "  its OK returns to the window, not to the question"
}
question_then_failed_save "write-protected after the question" chmod 0444 "$current"
expect_unchanged "  the preset keeps its bytes" "$current" "$kept"
chmod 0644 "$current"
folder_in_place() { rm "$current" && mkdir "$current"; }
question_then_failed_save "a folder put in the preset's place" folder_in_place
[ -d "$current" ] && pass "  the folder stays" || fail "  the folder is gone"
rmdir "$current"

# --- a second instance's window, opened and closed, leaves this window its look
second_window_leaves_the_look() {
    set_mark
    cmd second open > /dev/null
    wait_for "$wait_cap" '^second ready' && pass "a second instance's window opens" || fail "the second window did not open"
    answers closed second close && pass "and closes" || fail "the second window did not close"
    click_until_menu fileButton_ || fail "the options menu did not open"
    # the product's menus highlight an item in white; the framework's stock look would not
    if move_until_lit options 2; then
        pass "the options menu keeps the product's look"
    else
        fail "the options menu lost the product's look after the other window closed"
    fi
    shot options_after_second_closed 500 500
    xdotool key Escape
    wait_until "$wait_cap" answers none menu || fail "the options menu did not close"
}
# Not with the VST3 here: JUCE 7.0.5's VST3 wrapper on Linux drops the host's run loop for every
# window when one closes, if the host gives them all the same one (as our host does); the window
# left open then takes no events at all.
[ "$format" = vst2 ] && second_window_leaves_the_look

answers bye quit || fail "the host did not answer quit"
window_result "window dialog ($format)"
