#!/usr/bin/env bash
# Typing names into the plug-in window as a player does, in the built VST3 or VST2 opened by our
# window host (tools/install-plugins.sh installs them into a temporary HOME), with real pointer
# events and keys under an X server (tools/with-xvfb.sh; XVFB_WM=openbox runs a window manager, as
# every desktop has):
#   window_typing_test.sh WINDOW_HOST vst3|vst2 BUILD_DIR OUTPUT_DIR
#
# Checked, each ending in the file or folder on disk:
#  - FILE > Save Preset As...: a name typed at once, then Return, saves the preset;
#  - the same after a click into the name box;
#  - NEW FOLDER: a folder name typed at once and Return make the folder, and the preset name typed
#    at once after it saves the preset;
#  - the same with a click into each box first;
#  - Escape closes the new-folder dialog, and what is typed next goes into the name box.
# Before typing, each waits until the X input focus is on the plug-in's window: a hand is slower
# than a script, and keys sent before the focus arrives would go wherever it was. Through every
# Save Preset As... the focus must never fall back to the root window (from where a window manager
# hands it to the host's frame).
# Screenshots (OUTPUT_DIR/FORMAT_WM_typing_*.png): the browser and the new-folder dialog with a name
# typed.
set -uo pipefail

host=$1
format=$2
build=$3
out=$4
wm=${XVFB_WM:-none}
source "$(dirname "$0")/window_host.sh"
# every wait here is for what a click, a move or a key should bring about: all of them nudge the
# pointer as a hand would (window_checks.sh says why)
nudging=1

on_failure() {
    echo "---- files"; find "$HOME/Documents" 2> /dev/null | sed "s|^$HOME||"
    echo "---- X input focus: $(cmd focus)"
}

mkdir -p "$presets"
start_host
cmd targets > /dev/null

focus_on_plugin() { [ "$(cmd focus)" = plugin ]; }

# type_name TEXT WHAT: TEXT and Return, once the plug-in's window has the keyboard
type_name() {
    wait_until "$wait_cap" focus_on_plugin \
        || { fail "$2: the X input focus never came to the plug-in's window ($(cmd focus))"; return 1; }
    xdotool type --delay 40 -- "$1"
    xdotool key Return
}

# expect_saved WHAT FILE: the file appears, and the browser closes; when not, its CANCEL (and the
# new-folder dialog's) close it, so that the next case starts from the plain window
expect_saved() {
    if wait_until "$wait_cap" test -f "$2"; then
        pass "$1"
        expect_answer "  and the browser closes" none dialog
        return
    fi
    fail "$1: ${2#"$presets"/} was not saved"
    local tries shown
    for tries in 1 2 3; do
        shown=$(cmd dialog)
        case $shown in
            alert) click_at 245 332 ;;
            browser) click_at 264 412 ;;
            *) return ;;
        esac
        wait_until "$wait_cap" dialog_is_not "$shown"
    done
}
dialog_is_not() { [ "$(cmd dialog)" != "$1" ]; }

# type_and_shoot TEXT NAME X Y W H: types TEXT into the box at X Y W H of the window, and once the
# box has changed and stopped changing (every letter drawn), takes the screenshot NAME
type_and_shoot() {
    local box
    box="$5x$6+$((origin_x + $3))+$((origin_y + $4))"
    grab_region "$work/box.png" "$box"
    xdotool type --delay 40 -- "$1"
    wait_region_changed "$box" "$work/box.png" || fail "the box never showed \"$1\""
    shot "$2" 325 454
}

save_as() { # WHAT
    local falls
    falls=$(cmd focusfalls)
    open_options_item 2 "$1" || return 1
    # a popup menu takes no keys and must not take the X input focus either: when it closed, the
    # focus would fall back to the root window, and a window manager would hand it to the host
    [ "$(cmd focusfalls)" = "$falls" ] \
        || fail "$1: the X input focus fell back to the root window when the options menu closed"
    expect_answer "$1: Save Preset As... opens the save browser" browser dialog
}

new_folder() { # WHAT: NEW FOLDER in the open browser
    click_at 82 361
    expect_answer "$1: NEW FOLDER opens its dialog" alert dialog
}

# --- the preset name, typed at once
save_as "name at once" && type_name "Typed At Once" "name at once"
expect_saved "a name typed at once after Save Preset As... is saved" "$presets/Typed At Once.vqtp"

# --- the preset name, typed after a click into the name box
if save_as "name after a click"; then
    click_at 186 319
    type_name "Typed After A Click" "name after a click"
fi
expect_saved "a name typed after a click into the name box is saved" "$presets/Typed After A Click.vqtp"

# --- a new folder's name typed at once, then the preset's
if save_as "folder at once" && new_folder "folder at once"; then
    type_name "Riffs" "folder at once"
    if wait_until "$wait_cap" test -d "$presets/Riffs"; then pass "a folder name typed at once makes the folder"; else fail "the folder Riffs was not made"; fi
    expect_answer "  the dialog closes, back to the browser" browser dialog
    type_name "After The Folder" "name after the folder"
fi
expect_saved "then a name typed at once is saved" "$presets/After The Folder.vqtp"

# --- both names after a click into their boxes
if save_as "folder after a click" && new_folder "folder after a click"; then
    click_at 163 241
    wait_until "$wait_cap" focus_on_plugin
    type_and_shoot "Leads" "${wm}_typing_new_folder" 23 229 280 24
    xdotool key Return
    if wait_until "$wait_cap" test -d "$presets/Leads"; then pass "a folder name typed after a click makes the folder"; else fail "the folder Leads was not made"; fi
    expect_answer "  the dialog closes, back to the browser" browser dialog
    click_at 186 319
    wait_until "$wait_cap" focus_on_plugin
    type_and_shoot "Clicked Again" "${wm}_typing_browser" 70 309 233 21
    xdotool key Return
fi
expect_saved "then a name typed after a click is saved" "$presets/Clicked Again.vqtp"

# --- Escape closes the new-folder dialog; the keys after it go to the name box
if save_as "Escape" && new_folder "Escape"; then
    wait_until "$wait_cap" focus_on_plugin
    xdotool key Escape
    expect_answer "Escape closes the new-folder dialog" browser dialog
    type_name "After Escape" "after Escape"
fi
expect_saved "a name typed after Escape is saved" "$presets/After Escape.vqtp"
[ ! -e "$presets/After Escape" ] && pass "  and no folder of that name was made" || fail "Escape left the new-folder dialog taking the keys"

answers bye quit || fail "the host did not answer quit"
window_result "window typing ($format, window manager: $wm)"
