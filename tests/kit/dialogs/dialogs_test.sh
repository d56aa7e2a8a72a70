#!/usr/bin/env bash
# Drives the preset dialogs in the harness window with real clicks and typing, checks the files
# they write in a temporary home, and photographs every dialog. Run under an X server
# (tools/with-xvfb.sh does that):  dialogs_test.sh HARNESS_EXECUTABLE OUTPUT_DIR
#
# Screenshots written to OUTPUT_DIR:
#   kit_dialogs_save_browser.png     the save browser as it opens
#   kit_dialogs_save_typed.png       a name typed, SAVE offered
#   kit_dialogs_overwrite.png        the browser's overwrite question
#   kit_dialogs_new_folder.png       the new-folder dialog with a name typed
#   kit_dialogs_folder_exists.png    its "already exist" alert
#   kit_dialogs_save_failed.png      the error alert of a save that failed
#   kit_dialogs_return_into_folder.png  Return on a folder's name: the browser inside the folder
#   kit_dialogs_path_box.png         the path box's list there: the preset folder and the way down
#   kit_dialogs_reserved_name.png    SAVE on "CON": why not
#   kit_dialogs_name_too_long.png    SAVE on a name too long for the file system: why not
#   kit_dialogs_folder_in_the_way.png  SAVE where a folder of the preset's name stands: why not
#   kit_dialogs_write_protected.png  SAVE on a write-protected preset three folders deep: why not
#   kit_dialogs_no_preset_folder.png Save As with a file where Documents should be: why nothing saves
#   kit_dialogs_menu_cut.png         the preset menu with its "not every file is listed" line
#   kit_dialogs_overwrite_editor.png the editor's overwrite question ("Save Preset")
#   kit_dialogs_preset_menu.png      the preset menu's popup with a sub-folder
#
# Also: the keyboard goes back to the name box when the new-folder dialog closes; a name with
# nothing a folder name may hold is ignored without a message; a Return right after the last
# letter makes the folder; and the second click of a double-click on a button that closes a dialog
# reaches nothing beneath it.
set -uo pipefail

harness=$1
out=$2
source "$(dirname "$0")/../window_checks.sh"
home=$work/home
presets=$home/Documents/Velmor/Presets/SonovraQT2914

on_failure() {
    echo "---- home"
    find "$home" | sed "s|^$home||"
}

size=495x454

# click_button DIALOG/NAME: clicks a shown dialog's button at its centre
click_button() {
    local bounds
    bounds=$(grep -E "^button $1 " "$log" | tail -n 1 | cut -d' ' -f3-6)
    if [ -z "$bounds" ]; then
        fail "no button $1 on screen"
        return 1
    fi
    read -r bx by bw bh <<< "$bounds"
    echo "click $1 [at $(date +%T.%N | cut -c1-12)]"
    # the pointer log names the button itself, with its blank
    click_seen $((bx + bw / 2)) $((by + bh / 2)) "$(echo "${1#*/}" | tr _ " ")"
}

# later steps build on earlier ones: after a failed section, stop
stop_if_failed() {
    if [ $failures -ne 0 ]; then
        echo "$failures check(s) failed; stopping"
        exit 1
    fi
}

click_target() {
    read -r x y <<< "$(centre_of "$1")"
    click_seen "$x" "$y" "$([ "$1" = namebox ] && echo "" || echo "$1")"
}

type_text() {
    xdotool type --delay 40 -- "$1"
}

# the name box holds exactly TEXT, and the browser's timer has offered or withheld SAVE for it
expect_name_and_save() { # text, 0|1
    expect_line "the name box shows \"$1\"" "^namebox $1\$"
    if wait_until "$wait_cap" save_offered_is "$2"; then
        pass "SAVE $([ "$2" = 1 ] && echo offered || echo withheld) for \"$1\""
    else
        fail "SAVE never became $2 for \"$1\""
    fi
}
save_offered_is() { [ "$(last_value 'button savePresetBrowser_/OK' | awk '{ print $5 }')" = "$1" ]; }

# ---------------------------------------------------------------------------------------------
mkdir -p "$home"
start_app "$harness" "$log" "$home"

if ! wait_for "$wait_cap" '^ready$'; then
    fail "the harness window did not come up"
    exit 1
fi
catch_up
expect_line "a fresh program shows Init, marked" '^label Init\*$'

# --- save a new preset by typing its name
set_mark
click_target saveAsButton
expect_line "Save Preset As opens the save browser" '^shown savePresetBrowser_ 1$'
expect_line "the browser is modal" '^modal savePresetBrowser_$'
expect_line "SAVE starts withheld" '^button savePresetBrowser_/OK .* 0$'
xdotool mousemove 420 300
screenshot kit_dialogs_save_browser.png $size || fail "screenshot"

set_mark
type_text "Lead"
expect_name_and_save "Lead" 1
screenshot kit_dialogs_save_typed.png $size || fail "screenshot"
set_mark
click_button savePresetBrowser_/OK
expect_line "SAVE closes the browser" '^shown savePresetBrowser_ 0$'
expect_line "the program now names the new preset" '^presetPath Lead.vqtp$'
expect_line "the preset menu shows it, unmarked" '^label Lead$'
if [ -f "$presets/Lead.vqtp" ] && head -c 38 "$presets/Lead.vqtp" | grep -q '^<?xml version="1.0" encoding="UTF-8"?>' \
    && grep -q $'\r$' "$presets/Lead.vqtp" && grep -q '<velmorPatch' "$presets/Lead.vqtp"; then
    pass "Lead.vqtp is a preset file"
else
    fail "Lead.vqtp was not written as a preset file"
fi
cp "$presets/Lead.vqtp" "$work/lead-before"

stop_if_failed

# --- the overwrite question: CANCEL keeps the old bytes, OK replaces them
set_mark
click_target knobButton
expect_line "a turned knob marks the preset" '^label Lead\*$'
set_mark
click_target saveAsButton
expect_line "the browser opens again" '^shown savePresetBrowser_ 1$'
expect_line "with an empty name box" '^namebox $'
set_mark
type_text "Lead"
expect_name_and_save "Lead" 1
click_button savePresetBrowser_/OK
expect_line "saving over Lead asks first" '^shown overwriteComponent_ 1$'
expect_line "the question's text, exactly" \
    '^message overwriteComponent_ Are you sure you want to overwrite this preset\?\\n\\n"Lead.vqtp"$'
expect_line "the question is modal" '^modal overwriteComponent_$'
screenshot kit_dialogs_overwrite.png $size || fail "screenshot"

set_mark
click_button overwriteComponent_/CANCEL
expect_line "CANCEL closes the question" '^shown overwriteComponent_ 0$'
expect_line "the browser is modal again" '^modal savePresetBrowser_$'
cmp -s "$presets/Lead.vqtp" "$work/lead-before" && pass "CANCEL leaves the old file byte-identical" \
    || fail "CANCEL changed Lead.vqtp"
expect_value "the typed name is still there" namebox Lead

set_mark
click_button savePresetBrowser_/OK
expect_line "SAVE asks again" '^shown overwriteComponent_ 1$'
set_mark
click_button overwriteComponent_/OK
expect_line "OK closes the question" '^shown overwriteComponent_ 0$'
expect_line "and the browser" '^shown savePresetBrowser_ 0$'
expect_line "the preset shows unmarked" '^label Lead$'
if cmp -s "$presets/Lead.vqtp" "$work/lead-before"; then
    fail "OK left Lead.vqtp as it was"
else
    pass "OK replaced Lead.vqtp"
fi
[ -z "$(find "$presets" -name '.*')" ] && pass "no temporary file is left" || fail "a temporary file is left: $(find "$presets" -name '.*')"

stop_if_failed

# --- a new folder made from the browser, then its "already exist" error
set_mark
click_target saveAsButton
expect_line "the browser opens" '^shown savePresetBrowser_ 1$'
expect_value "listing Lead.vqtp" rows 1
set_mark
click_button savePresetBrowser_/New_Folder
expect_line "NEW FOLDER opens the new-folder dialog" '^shown newFolderComponent_ 1$'
expect_line "which is modal" '^modal newFolderComponent_$'
expect_line "its OK starts withheld" '^button newFolderComponent_/OK .* 0$'
set_mark
type_text "Bass"
expect_line "the name is typed" '^newfolderbox Bass$'
expect_line "its OK is offered" '^button newFolderComponent_/OK .* 1$'
screenshot kit_dialogs_new_folder.png $size || fail "screenshot"
set_mark
click_button newFolderComponent_/OK
expect_line "OK closes the dialog" '^shown newFolderComponent_ 0$'
expect_line "the browser is modal again" '^modal savePresetBrowser_$'
expect_value "and lists the new folder" rows 2
[ -d "$presets/Bass" ] && pass "the folder Bass exists" || fail "no folder Bass"
set_mark
type_text "Riff"
expect_value "after the new folder's OK, typing goes to the name box" namebox Riff

# a name with nothing left that a folder name may hold: no message, the dialog stays; after
# Escape too the keyboard is back in the name box
set_mark
click_button savePresetBrowser_/New_Folder
expect_line "the new-folder dialog opens" '^shown newFolderComponent_ 1$'
type_text "//??"
expect_line "its OK is offered for //??" '^button newFolderComponent_/OK .* 1$'
set_mark
click_button newFolderComponent_/OK
expect_nothing_before "OK on //?? shows no message" '^shown alertComponent_ 1$' '^pointer up .* on OK$'
expect_value "and the dialog stays open" "shown newFolderComponent_" 1
expect_value "and nothing was made" rows 2
set_mark
click_button newFolderComponent_/CANCEL
expect_line "CANCEL closes the dialog" '^shown newFolderComponent_ 0$'
set_mark
click_button savePresetBrowser_/New_Folder
expect_line "the new-folder dialog opens" '^shown newFolderComponent_ 1$'
set_mark
xdotool key Escape
expect_line "Escape closes the dialog" '^shown newFolderComponent_ 0$'
type_text "s"
expect_value "after Escape, typing goes to the name box" namebox s
xdotool key BackSpace
expect_value "the name box is empty again" namebox ""

# Return typed right after the last letter, long before OK's timer comes round
set_mark
click_button savePresetBrowser_/New_Folder
expect_line "the new-folder dialog opens" '^shown newFolderComponent_ 1$'
xdotool type --delay 40 -- "Quick" && xdotool key Return
expect_line "a Return right after the last letter makes the folder" '^shown newFolderComponent_ 0$'
[ -d "$presets/Quick" ] && pass "the folder Quick exists" || fail "no folder Quick"
rmdir "$presets/Quick"

set_mark
click_button savePresetBrowser_/New_Folder
expect_line "the new-folder dialog opens again" '^shown newFolderComponent_ 1$'
expect_value "with an empty box" newfolderbox ""
type_text "Bass"
expect_line "its OK is offered" '^button newFolderComponent_/OK .* 1$'
set_mark
click_button newFolderComponent_/OK
expect_line "a taken name is reported" '^shown alertComponent_ 1$'
expect_line "with the dialog's text" '^message alertComponent_ The folder name already exist! Try different name\.$'
expect_line "the alert is modal" '^modal alertComponent_$'
screenshot kit_dialogs_folder_exists.png $size || fail "screenshot"
set_mark
click_button alertComponent_/OK
expect_line "the alert closes" '^shown alertComponent_ 0$'
expect_line "the new-folder dialog is modal again" '^modal newFolderComponent_$'
expect_value "with the typed name" newfolderbox Bass
set_mark
click_button newFolderComponent_/CANCEL
expect_line "CANCEL closes it" '^shown newFolderComponent_ 0$'
expect_line "and the browser is modal" '^modal savePresetBrowser_$'

stop_if_failed

# --- a save that fails (a file stands where its folder would be): the error, the browser stays
# with the name
printf 'not a folder' > "$presets/Stand"
set_mark
click_target namebox
type_text "Stand/Broken"
expect_name_and_save "Stand/Broken" 1
set_mark
click_button savePresetBrowser_/OK
expect_line "the failed save shows the error alert" '^shown errorAlert_ 1$'
expect_line "saying so" '^message errorAlert_ Couldn.t save the preset!\\n\\n"Stand/Broken.vqtp"'
expect_line "the alert is modal" '^modal errorAlert_$'
screenshot kit_dialogs_save_failed.png $size || fail "screenshot"
expect_value "the browser stays open" "shown savePresetBrowser_" 1
expect_value "the program's path is unchanged" presetPath Lead.vqtp
set_mark
click_button errorAlert_/OK
expect_line "the alert closes" '^shown errorAlert_ 0$'
expect_line "the browser is modal again" '^modal savePresetBrowser_$'
expect_value "with the typed name" namebox Stand/Broken
set_mark
click_button savePresetBrowser_/CANCEL
expect_line "CANCEL closes the browser" '^shown savePresetBrowser_ 0$'
expect_line "nothing is modal" '^modal none$'
rm "$presets/Stand"

stop_if_failed

# --- a double-click on a button that closes a dialog: its second click reaches nothing beneath
# (the button of the dialog under it that lies at the same spot), however fast it comes

# double_click_on DIALOG/BUTTON DX DY DELAY_MS: a double-click at DX DY within the button
double_click_on() {
    local bounds
    bounds=$(grep -E "^button $1 " "$log" | tail -n 1 | cut -d' ' -f3-6)
    [ -n "$bounds" ] || { fail "no button $1 on screen"; return 1; }
    read -r bx by _ _ <<< "$bounds"
    echo "double-click $1 +$2+$3, $4 ms apart"
    xdotool mousemove $((bx + $2)) $((by + $3)) click --repeat 2 --delay "$4" 1
    jiggle
}


# spared DESCRIPTION UNWANTED: the second press met the shield, and nothing it would have set off
# below came
spared() {
    expect_line "$1: the second press lands on nothing" '^pointer down [0-9]+ [0-9]+ on clickShield$'
    expect_nothing_before "$1: it reaches nothing beneath" "$2" '^pointer up [0-9]+ [0-9]+ on clickShield$'
}

set_mark
click_target saveAsButton
expect_line "the browser opens" '^shown savePresetBrowser_ 1$'

# the new-folder dialog's OK, where it lies over NEW FOLDER
click_button savePresetBrowser_/New_Folder
expect_line "the new-folder dialog opens" '^shown newFolderComponent_ 1$'
type_text "Chords"
expect_line "its OK is offered" '^button newFolderComponent_/OK .* 1$'
set_mark
double_click_on newFolderComponent_/OK 66 40 120
expect_line "a double-click on OK makes the folder and closes" '^shown newFolderComponent_ 0$'
spared "new folder's OK" '^shown newFolderComponent_ 1$'
[ -d "$presets/Chords" ] && pass "the folder Chords exists" || fail "no folder Chords"

# its CANCEL, where it lies over SAVE (offered for a typed name)
set_mark
type_text "Tight"
expect_name_and_save "Tight" 1
click_button savePresetBrowser_/New_Folder
expect_line "the new-folder dialog opens" '^shown newFolderComponent_ 1$'
set_mark
double_click_on newFolderComponent_/CANCEL 66 40 25
expect_line "a fast double-click on CANCEL closes it" '^shown newFolderComponent_ 0$'
spared "new folder's CANCEL" '^shown (savePresetBrowser_ 0|overwriteComponent_ 1)$'
[ ! -e "$presets/Tight.vqtp" ] && pass "nothing was saved" || fail "Tight.vqtp was saved"

# the "already exist" alert's OK, where it lies over the new-folder dialog's OK
click_button savePresetBrowser_/New_Folder
expect_line "the new-folder dialog opens" '^shown newFolderComponent_ 1$'
type_text "Chords"
expect_line "its OK is offered" '^button newFolderComponent_/OK .* 1$'
set_mark
click_button newFolderComponent_/OK
expect_line "a taken name is reported" '^shown alertComponent_ 1$'
set_mark
double_click_on alertComponent_/OK 30 25 120
expect_line "a double-click on the alert's OK closes it" '^shown alertComponent_ 0$'
spared "the alert's OK" '^shown alertComponent_ 1$'
set_mark
click_button newFolderComponent_/CANCEL
expect_line "CANCEL closes the new-folder dialog" '^shown newFolderComponent_ 0$'

# the overwrite question's CANCEL, where it lies over SAVE
set_mark
xdotool key ctrl+a
type_text "Lead"
expect_name_and_save "Lead" 1
click_button savePresetBrowser_/OK
expect_line "SAVE over Lead asks first" '^shown overwriteComponent_ 1$'
set_mark
double_click_on overwriteComponent_/CANCEL 66 40 25
expect_line "a fast double-click on the question's CANCEL closes it" '^shown overwriteComponent_ 0$'
spared "the question's CANCEL" '^shown overwriteComponent_ 1$'
set_mark
click_button savePresetBrowser_/CANCEL
expect_line "CANCEL closes the browser" '^shown savePresetBrowser_ 0$'
rmdir "$presets/Chords"

stop_if_failed

# --- the editor's own overwrite question ("Save Preset" on a preset that has a file)
set_mark
click_target knobButton
expect_line "the knob marks the preset" '^label Lead\*$'
cp "$presets/Lead.vqtp" "$work/lead-before"
set_mark
click_target saveButton
expect_line "Save Preset asks first" '^shown overwritePresetComponent_ 1$'
expect_line "with the question" '^message overwritePresetComponent_ Are you sure you want to overwrite this preset\?\\n\\n"Lead.vqtp"$'
screenshot kit_dialogs_overwrite_editor.png $size || fail "screenshot"
set_mark
click_button overwritePresetComponent_/OK
expect_line "OK closes it" '^shown overwritePresetComponent_ 0$'
expect_line "the preset shows unmarked" '^label Lead$'
cmp -s "$presets/Lead.vqtp" "$work/lead-before" && fail "OK left Lead.vqtp as it was" || pass "OK saved Lead.vqtp"

stop_if_failed

# --- a name equal to a sub-folder's saves beside the folder
set_mark
click_target saveAsButton
expect_line "the browser opens" '^shown savePresetBrowser_ 1$'
expect_value "in the preset folder" folder .
set_mark
type_text "Bass"
expect_name_and_save "Bass" 1
click_button savePresetBrowser_/OK
expect_line "SAVE closes the browser" '^shown savePresetBrowser_ 0$'
expect_line "the preset menu shows the new preset" '^label Bass$'
[ -f "$presets/Bass.vqtp" ] && [ -d "$presets/Bass" ] && pass "Bass.vqtp is saved beside the folder Bass" \
    || fail "no Bass.vqtp beside the folder Bass"

stop_if_failed

# --- Return: a name with a separator is saved; a folder's name goes into the folder; the browser
# never stands in a folder that does not exist, and the way up stays open
set_mark
click_target saveAsButton
expect_line "the browser opens" '^shown savePresetBrowser_ 1$'
set_mark
type_text "Keys/Lead"
expect_name_and_save "Keys/Lead" 1
xdotool key Return
expect_line "Return on a name with a separator saves it" '^shown savePresetBrowser_ 0$'
expect_line "the program names it" '^presetPath Keys/Lead.vqtp$'
[ -f "$presets/Keys/Lead.vqtp" ] && pass "Keys/Lead.vqtp is saved, its folder made" || fail "no Keys/Lead.vqtp"

set_mark
click_target saveAsButton
expect_line "the browser opens again" '^shown savePresetBrowser_ 1$'
expect_value "in the preset folder, which exists" folder .
expect_value "the way up is open" upbutton 1
set_mark
type_text "Bass"
expect_line "the name is typed" '^namebox Bass$'
xdotool key Return
expect_line "Return on a folder's name goes into the folder" '^folder Bass$'
expect_value "the name box is emptied" namebox ""
expect_value "the way up is open" upbutton 1
expect_value "the browser is still open" "shown savePresetBrowser_" 1
screenshot kit_dialogs_return_into_folder.png $size || fail "screenshot"

# the path box's list: the preset folder and the way down to this one, nothing else ("/", the home
# folder or the desktop would lead where nothing can be saved)
set_mark
read -r px py <<< "$(centre_of patharrow)"
xdotool mousemove "$px" "$py" click 1
nudge_if_missed '^menu open'
expect_menu_open "the path box's list opens"
catch_up
entries=$(grep '^menu open' "$log" | tail -n 1 \
    | awk -F' [|] item ' '{ n = 0; for (i = 2; i <= NF; ++i) { split($i, r, " "); if (r[4] >= 12) ++n } print n }')
[ "$entries" = 2 ] && pass "it offers the preset folder and Bass only" || fail "it offers $entries entries"
# as wide as the box, however long the paths: each shows its end, where they differ
list_right=$(grep '^menu open' "$log" | tail -n 1 | awk '{ print $3 + $5 }')
box_right=$(awk '$1 == "target" && $2 == "patharrow" { r = $3 + $5 } END { print r }' "$log")
[ "$list_right" -le $((box_right + 2)) ] && pass "the list ends with the box" || fail "the list reaches x $list_right, the box $box_right"
screenshot kit_dialogs_path_box.png $size || fail "screenshot"
set_mark
xdotool mousemove 420 400 click 1
nudge_if_missed '^menu closed$'
expect_line "a click outside closes it" '^menu closed$'
expect_value "the browser stays in Bass" folder Bass
set_mark
read -r ux uy <<< "$(centre_of upbutton)"
click_seen "$ux" "$uy" up
expect_line "the up button leads back to the preset folder" '^folder \.$'

stop_if_failed

# --- names no file can take: SAVE says why, and the name stays to be corrected
mkdir "$presets/Broken.vqtp"
long=$(printf 'x%.0s' $(seq 251))
for row in "CON|reserved_name|\"CON\" is a name Windows keeps for devices!" \
           "$long|name_too_long|The name is too long!" \
           "Broken|folder_in_the_way|A folder of this name is in the way:\\\\n\\\\n\"Broken.vqtp\""; do
    IFS='|' read -r typed shot message <<< "$row"
    set_mark
    click_target namebox
    xdotool key ctrl+a BackSpace
    xdotool type --delay 12 -- "$typed"
    expect_name_and_save "$typed" 1
    set_mark
    click_button savePresetBrowser_/OK
    expect_line "${shot//_/ }: the alert opens" '^shown errorAlert_ 1$'
    expect_line "  saying why" "^message errorAlert_ $message"
    screenshot "kit_dialogs_$shot.png" $size || fail "screenshot"
    set_mark
    click_button errorAlert_/OK
    expect_line "  the alert closes" '^shown errorAlert_ 0$'
    expect_line "  the browser is modal again" '^modal savePresetBrowser_$'
    expect_value "  with the typed name" namebox "$typed"
done
[ ! -e "$presets/CON.vqtp" ] && [ -z "$(find "$presets" -name 'xxxx*')" ] && [ -z "$(find "$presets/Broken.vqtp" -mindepth 1)" ] \
    && pass "none of them wrote a file" || fail "a refused name wrote a file: $(find "$presets")"
set_mark
click_button savePresetBrowser_/CANCEL
expect_line "CANCEL closes the browser" '^shown savePresetBrowser_ 0$'

stop_if_failed

# --- a write-protected preset, three folders down with long names: SAVE on its name says so, and
# it keeps its bytes and its bits
deep="Rhythm Funk Sessions From The Long Summer/Slow Attack Takes With Every Sweep/Tight Rooms"
deep_name="Lead With A Slow Attack And A Sweep That Takes Its Time"
mkdir -p "$presets/$deep"
cp "$presets/Lead.vqtp" "$presets/$deep/$deep_name.vqtp"
chmod 0444 "$presets/$deep/$deep_name.vqtp"
cp "$presets/$deep/$deep_name.vqtp" "$work/protected-before"
set_mark
click_target saveAsButton
expect_line "the browser opens" '^shown savePresetBrowser_ 1$'
set_mark
xdotool type --delay 12 -- "$deep/$deep_name"
expect_name_and_save "$deep/$deep_name" 1
set_mark
click_button savePresetBrowser_/OK
expect_line "SAVE on a write-protected preset says so" '^shown errorAlert_ 1$'
expect_line "  naming it" "^message errorAlert_ The preset is write-protected!\\\\n\\\\n\"$deep/$deep_name.vqtp\""
expect_value "  and asks nothing" "shown overwriteComponent_" 0
screenshot kit_dialogs_write_protected.png $size || fail "screenshot"
set_mark
click_button errorAlert_/OK
expect_line "  the alert closes" '^shown errorAlert_ 0$'
expect_line "  the browser is modal again" '^modal savePresetBrowser_$'
set_mark
click_button savePresetBrowser_/CANCEL
expect_line "CANCEL closes the browser" '^shown savePresetBrowser_ 0$'
cmp -s "$presets/$deep/$deep_name.vqtp" "$work/protected-before" && [ "$(stat -c %a "$presets/$deep/$deep_name.vqtp")" = 444 ] \
    && pass "the write-protected preset keeps its bytes and bits" || fail "the write-protected preset was changed"
rm -rf "$presets/Rhythm Funk Sessions From The Long Summer"

# --- a file where Documents should be: Save As says why nothing can be saved, and closes
mv "$home/Documents" "$work/documents-aside"
printf 'not a folder' > "$home/Documents"
set_mark
click_target saveAsButton
expect_line "Save As without a preset folder says why" '^shown errorAlert_ 1$'
expect_line "  naming the folder and what is in its way" \
    "^message errorAlert_ Couldn't make the preset folder!\\\\n\\\\n\"$presets\"\\\\n\\\\n\"$home/Documents\" is a file, not a folder\.\$"
screenshot kit_dialogs_no_preset_folder.png $size || fail "screenshot"
set_mark
click_button errorAlert_/OK
expect_line "  its OK closes the alert" '^shown errorAlert_ 0$'
expect_line "  and the browser" '^shown savePresetBrowser_ 0$'
expect_line "  nothing is modal" '^modal none$'
rm "$home/Documents"
mv "$work/documents-aside" "$home/Documents"

stop_if_failed

# --- the preset menu says so once when a cap cut its list (here: folders nested too deep)
mkdir -p "$presets/Deep/$(printf 'd/%.0s' $(seq 16))"
cp "$presets/Lead.vqtp" "$presets/Deep/$(printf 'd/%.0s' $(seq 16))Bottom.vqtp"
set_mark
click_target presetMenu_
expect_line "the preset menu opens" '^menu open'
expect_value "its list is cut" listcut 1
catch_up
screenshot kit_dialogs_menu_cut.png $size || fail "screenshot"
set_mark
xdotool mousemove 420 400 click 1
nudge_if_missed '^menu closed$'
expect_line "a click outside dismisses it" '^menu closed$'
rm -rf "$presets/Deep" "$presets/Keys" "$presets/Bass.vqtp" "$presets/Broken.vqtp"

stop_if_failed

# --- the preset menu: a choice loads; a dismissed menu loads nothing
cp "$presets/Lead.vqtp" "$presets/Bass/Slow.vqtp"
set_mark
dismissed_from=$mark
click_target presetMenu_
expect_menu_open "the preset menu opens"
catch_up
screenshot kit_dialogs_preset_menu.png $size || fail "screenshot"
set_mark
wait_menu_takes_release "$menu_seen"
xdotool mousemove 420 400 click 1
nudge_if_missed '^menu closed$'
expect_line "a click outside dismisses it" '^menu closed$'
set_mark
click_target presetMenu_
expect_menu_open "it opens again"
catch_up
# the root menu: the sub-folder Bass, then Lead.vqtp
wait_highlighted 2
catch_up
xdotool click 1
nudge_if_missed '^load '
expect_line "choosing Lead loads it" '^load Lead.vqtp 1$'
# the choice's load comes after anything the dismissed menu could have set off
mark=$dismissed_from
[ "$(since_mark | grep -c '^load ')" -eq 1 ] && pass "a dismissed menu loads nothing" \
    || fail "more than one load: $(since_mark | grep '^load ' | tr '\n' ';')"

stop_if_failed

# --- closing the window with the menu open is safe: the menu stays on screen, and a choice from
# it then reaches nothing
set_mark
click_target presetMenu_
expect_menu_open "the menu opens once more"
catch_up
echo "close-window" >> "$log.cmd"
expect_line "the window closes under the open menu" '^window closed$'
wait_highlighted 2
catch_up
xdotool click 1
nudge_if_missed '^menu closed$'
expect_line "a choice closes the orphaned menu" '^menu closed$'
echo "ping 1" >> "$log.cmd"
expect_nothing_before "and loads nothing" '^load ' '^pong 1$'
kill -0 "$app_pid" 2> /dev/null && pass "no crash" || fail "the harness died"

# nothing outside the preset folder in the temporary home
stray=$(cd "$home" && find . -mindepth 1 | grep -vE '^\./Documents$|^\./Documents/Velmor$|^\./Documents/Velmor/Presets$|^\./Documents/Velmor/Presets/SonovraQT2914(/|$)')
[ -z "$stray" ] && pass "nothing was written outside the preset folder" || fail "written outside the preset folder: $stray"

window_result dialog
