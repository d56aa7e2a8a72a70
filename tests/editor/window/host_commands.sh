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

# open_options_item ITEM [WHAT]: FILE, then a click on item ITEM of the options menu; each step
# waits for the window to show the one before (the wait_* family of window_checks.sh), and a step
# that never comes fails the check WHAT
open_options_item() {
    local what=${2:-"options item $1"} seen ix iy
    click_on fileButton_
    wait_until "$wait_cap" menu_open || { fail "$what: the options menu did not open"; return 1; }
    seen=$(now_us)
    read -r ix iy _ <<< "$(cmd menuitem options "$1")"
    xdotool mousemove "$ix" "$iy"
    wait_until "$wait_cap" item_lit options "$1" || { fail "$what: item $1 never showed highlighted"; return 1; }
    # a popup menu takes a release in its first quarter second for the end of the click that
    # opened it (wait_menu_takes_release)
    wait_menu_takes_release "$seen"
    xdotool click 1
    # the open menu asks X where the pointer is, which can leave the click unseen in Xlib's queue
    # until the next event comes: a hand's jiggle brings it in
    wait_until "$wait_cap" menu_closed_or_jiggle || { fail "$what: the click on item $1 did not close the menu"; return 1; }
}
menu_closed_or_jiggle() { menu_closed && return 0; jiggle; return 1; }
