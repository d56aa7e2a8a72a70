# Talking to our window host (tools/windowhost) from a window test: a command is a line appended to
# $work/commands, its answer the line "reply N ..." in the host's event log ($log), N the command's
# line number. Sourced after `work` and `log` are set. Every wait is for the answer, with a cap.

cmd() { # command -> the host's answer (callable in a subshell: the number is the file's line count)
    echo "$*" >> "$work/commands"
    local n deadline=$((SECONDS + ${wait_cap:-60})) line
    n=$(wc -l < "$work/commands")
    while [ $SECONDS -le $deadline ]; do
        line=$(grep -m1 "^reply $n " "$log")
        if [ -n "$line" ]; then
            echo "${line#reply "$n" }"
            return 0
        fi
        sleep 0.02
    done
    echo "timeout"
    return 1
}

click_on() { # name [button]: a click on the centre of the window's part of that name
    read -r x y <<< "$(centre_of "$1")"
    xdotool mousemove "$x" "$y" click "${2:-1}"
}

menu_open() { [ "$(cmd menu)" != none ]; }
menu_closed() { [ "$(cmd menu)" = none ]; }
item_lit() { [[ "$(cmd menuitem "$1" "$2")" == *highlighted ]]; } # kind, item

# A hand that sees no answer to a click or a move does it again. A click or a move can go unseen
# for a while (see poll_pause in window_checks.sh), and on a busy machine a window answers late:
# each step below repeats its action now and then while it waits, and still fails when the answer
# never comes within the cap. `again_after` seconds pass before a click is repeated: long enough
# for a late answer to come first, since a second click on FILE would close a menu that opened.
again_after=${AGAIN_AFTER:-8}

# click_until_menu NAME [BUTTON]: clicks the window's part NAME (default button 1) until a popup
# menu is open, again when none came
click_until_menu() {
    local clicked_at=$SECONDS
    click_on "$1" "${2:-1}"
    wait_until "$wait_cap" menu_open_or_click_again "$1" "${2:-1}"
}
menu_open_or_click_again() {
    menu_open && return 0
    if [ $((SECONDS - clicked_at)) -ge "$again_after" ]; then
        echo "note: no menu after a click on $1; clicking again"
        click_on "$1" "$2"
        clicked_at=$SECONDS
    fi
    return 1
}

# move_until_lit KIND ITEM: moves the pointer onto item ITEM of the open menu (KIND as for the
# host's menuitem command) until the menu shows it highlighted (move_onto_until)
move_until_lit() { move_onto_until menu_item_place item_lit "$1" "$2"; }
menu_item_place() { cmd menuitem "$1" "$2"; }

# open_options_item ITEM [WHAT]: FILE, then a click on item ITEM of the options menu; each step
# waits for the window to show the one before (repeating its click or move as above), and a step
# that never comes fails the check WHAT
open_options_item() {
    local what=${2:-"options item $1"} seen
    click_until_menu fileButton_ || { fail "$what: the options menu did not open"; return 1; }
    seen=$(now_us)
    move_until_lit options "$1" || { fail "$what: item $1 never showed highlighted"; return 1; }
    # a popup menu takes a release in its first quarter second for the end of the click that
    # opened it (wait_menu_takes_release)
    wait_menu_takes_release "$seen"
    xdotool click 1
    # the open menu asks X where the pointer is, which can leave the click unseen in Xlib's queue
    # until the next event comes: a hand's jiggle brings it in
    wait_until "$wait_cap" menu_closed_or_jiggle || { fail "$what: the click on item $1 did not close the menu"; return 1; }
}
menu_closed_or_jiggle() { menu_closed && return 0; jiggle; return 1; }
