# Checks for a test that drives one of our windows with real pointer events and reads what the
# window writes to its event log (tests/kit/WindowLog.h: one line per event; LOG.beat holds a
# counter the window's message thread raises every 20 ms; LOG.cmd takes commands). Sourced by the
# window tests after they set `out` (the output folder); it makes `work` (a folder of this run, in
# the build tree, private to it whatever other test runs do in /tmp) and `log`, and cleans up at
# exit. A test may define on_failure to print more when a check failed.
#
# Every wait here waits for a condition, with a generous cap for a loaded machine; nothing sleeps
# for a fixed time. A check that something did NOT happen first proves that it would have
# happened by then (see expect_nothing_before).

failures=0
mark=0
mkdir -p "$out"
work=$(mktemp -d "$out/run.XXXXXX")
log=$work/events.log
app_pid=""

# start_app COMMAND...: the window app, in the background
start_app() {
    "$@" > "$work/app.out" 2>&1 &
    app_pid=$!
}

window_finish() {
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2> /dev/null
        wait "$app_pid" 2> /dev/null
    fi
    if [ $failures -ne 0 ]; then
        echo "---- events, with the time each was written"
        cat "$log.trace"
        echo "---- output"
        cat "$work/app.out"
        declare -F on_failure > /dev/null && on_failure
    fi
    rm -rf "$work"
}
trap window_finish EXIT

# the end of a test: its verdict and exit status
window_result() { # what was checked
    if [ $failures -ne 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "all $1 checks passed"
}

fail() { echo "FAIL: $* [at $(date +%T.%N | cut -c1-12)]"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

set_mark() { mark=$(wc -l 2> /dev/null < "$log" || echo 0); }
# the log lines written since the mark
since_mark() { tail -n +"$((mark + 1))" "$log" 2> /dev/null; }

# has_line PATTERN: a line after the mark matches. (grep reads all its input: with -q it would
# stop at the first match, and under pipefail the writer's broken pipe would read as "no match".)
has_line() {
    since_mark | grep -E -- "$1" > /dev/null
}

# wait_for SECONDS PATTERN: waits until a line after the mark matches
wait_for() {
    local deadline=$((SECONDS + $1))
    while [ $SECONDS -le $deadline ]; do
        has_line "$2" && return 0
        sleep 0.05
    done
    return 1
}

expect_line() { # description, pattern
    if wait_for 20 "$2"; then pass "$1"; else fail "$1 (no line matching: $2)"; fi
}

expect_no_line() { # description, pattern: checked now, after the caller proved the window caught up
    if has_line "$2"; then fail "$1 (unexpected: $(since_mark | grep -E -- "$2" | head -n 1))"; else pass "$1"; fi
}

# expect_nothing_before DESCRIPTION UNWANTED PROOF: waits for a PROOF line, one the window can
# only write after it has handled the event under test (and anything that event would have set
# off at once), lets the window's timer report the state that follows, then checks that no
# UNWANTED line came since the mark.
expect_nothing_before() {
    if ! wait_for 20 "$3"; then
        fail "$1 (the proof never came: $3)"
        return
    fi
    catch_up 3
    expect_no_line "$1" "$2"
}

# The last value logged under a key (the rest of the last line starting with "KEY ").
last_value() {
    grep -E "^$1 " "$log" | tail -n 1 | cut -d' ' -f"$(($(echo "$1" | wc -w) + 1))"-
}

# expect_value DESCRIPTION KEY VALUE: waits until the state last logged under KEY is VALUE (it may
# be so already: a state is logged only when it changes)
expect_value() {
    local deadline=$((SECONDS + 20))
    while [ $SECONDS -le $deadline ]; do
        [ "$(last_value "$2")" = "$3" ] && { pass "$1"; return 0; }
        sleep 0.05
    done
    fail "$1 ($2 is \"$(last_value "$2")\", not \"$3\")"
    return 1
}

centre_of() { # target name -> "x y" (its last bounds)
    awk -v n="$1" '$1 == "target" && $2 == n { c = int($3 + $5 / 2) " " int($4 + $6 / 2) } END { print c }' "$log"
}

# waits until the window's message thread has run a few more timer ticks: it has then handled
# the pointer and key events sent so far, and a popup menu (which polls the pointer) has seen
# where it is
catch_up() {
    local start now deadline=$((SECONDS + 20))
    start=$(cat "$log.beat" 2> /dev/null || echo 0)
    while [ $SECONDS -le $deadline ]; do
        now=$(cat "$log.beat" 2> /dev/null || echo 0)
        [ "${now:-0}" -ge $((${start:-0} + ${1:-6})) ] 2> /dev/null && return 0
        sleep 0.02
    done
    fail "the window stopped responding"
    return 1
}

# wait_highlighted N: waits until the open menu shows item N highlighted under the pointer: the
# menu has then seen the pointer there (it polls the pointer rather than taking its events). It
# returns a little later than the menu's first quarter second: a JUCE popup menu takes a button
# release in that time for the end of the click that opened it and chooses nothing, so on a fast
# machine a click at once would be lost.
wait_highlighted() {
    local deadline=$((SECONDS + 20))
    while [ $SECONDS -le $deadline ]; do
        grep '^menu' "$log" | tail -n 1 | awk -F' [|] item ' -v n="$1" '{ exit !($(n + 1) ~ /highlighted/) }' \
            && { sleep 0.3; return 0; }
        sleep 0.05
    done
    fail "menu item $1 never showed highlighted under the pointer"
    return 1
}

# centre of item N (1-based, top to bottom, separators included) of the last menu opened
menu_item_centre() {
    grep '^menu open' "$log" | tail -n 1 | awk -F' [|] item ' -v n="$1" '{ split($(n + 1), r, " "); print int(r[1] + r[3] / 2), int(r[2] + r[4] / 2) }'
}

# JUCE reads X events only when the X connection wakes it up. An Xlib call that reads from the
# connection for its own answer (the open popup menu asks where the pointer is, 20 times a second)
# pulls any events that came meanwhile into Xlib's queue, where they wait until the connection
# wakes JUCE again: a press or release can sit unseen for as long as the pointer stays still. A
# real hand is never that still; the test moves the pointer by a pixel, back and forth, until
# the window shows it has seen the event (or the cap runs out).
nudge_if_missed() { # pattern
    local i step=1
    for i in $(seq 20); do
        wait_for 1 "$1" && return 0
        [ "$i" -eq 1 ] && echo "note: nudging the pointer until the window sees the event"
        xdotool mousemove_relative -- "$step" 0
        step=$((-step))
    done
    return 1
}

# jiggle: the pointer a pixel there and back at once, as a hand on the mouse is never quite still,
# so that presses just sent (a double-click) reach the window now rather than whenever the next
# event comes (see above): what a window does with the rest of a double-click counts from then.
jiggle() {
    xdotool mousemove_relative -- 1 0
    xdotool mousemove_relative -- -1 0
}

# click_seen X Y NAME: a left click at X Y on the component NAME, nudged through (see above)
# until the window logs the release on it.
click_seen() {
    local start
    start=$(wc -l < "$log")
    xdotool mousemove "$1" "$2" click 1
    local saved=$mark
    mark=$start
    nudge_if_missed "^pointer up .* on $3\$" || echo "note: no release on $3 seen"
    mark=$saved
}

# screenshot FILE WIDTHxHEIGHT: the top left of the screen, where the window sits
screenshot() {
    catch_up
    import -window root -crop "$2+0+0" +repage "$out/$1" && echo "screenshot: $out/$1"
}
