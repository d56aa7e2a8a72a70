# Talking to our window host (tools/windowhost) from a window test: a command is a line appended to
# $work/commands, its answer the line "reply N ..." in the host's event log ($log), N the command's
# line number. Sourced after `work` and `log` are set. Every wait is for the answer, with a cap.

cmd() { # command -> the host's answer (callable in a subshell: the number is the file's line count)
    echo "$*" >> "$work/commands"
    local n deadline=$((SECONDS + 20)) line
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
