# Checks for a test that drives one of our windows with real pointer events and reads what the
# window writes to its event log (tests/kit/WindowLog.h: one line per event; LOG.beat holds a
# counter the window's message thread raises every 20 ms; LOG.cmd takes commands). Sourced by the
# window tests after they set `out` (the output folder); it makes `work` (a folder of this run, in
# the build tree, private to it whatever other test runs do in /tmp) and `log`, and cleans up at
# exit. A test may define on_failure to print more when a check failed.
#
# Every wait here waits for a condition, with a generous cap for a loaded machine (wait_cap
# seconds, 60 unless WAIT_CAP says otherwise); nothing sleeps for a fixed time. A wait that runs
# out is a failed check: a check never passes without having seen what it depends on. A check that
# something did NOT happen first proves that it would have happened by then (see
# expect_nothing_before).
#
# The waits, for any window test:
#   wait_until SECONDS COMMAND...        until the command succeeds (status 0/1; no verdict)
#   with_nudges WAIT...                  a wait for what a pointer event should bring about,
#                                        moving the pointer by a pixel as a hand would (below)
#   expect_until DESCRIPTION COMMAND...  the same with the cap, as a check that passes or fails
#   wait_for SECONDS PATTERN             until a log line after the mark matches
#   expect_line DESCRIPTION PATTERN      the same as a check
#   expect_value DESCRIPTION KEY VALUE   until the state last logged under KEY is VALUE
#   grab_region FILE GEOMETRY            the screen in GEOMETRY (WxH+X+Y) into FILE
#   wait_region_changed GEOMETRY REFERENCE [SETTLED]
#                                        until the screen there differs from the picture REFERENCE
#                                        and a grab agrees with one of the two before it; the
#                                        settled picture goes to SETTLED
#   wait_region_is GEOMETRY REFERENCE    until the screen there is exactly the picture REFERENCE
#   expect_menu_open DESCRIPTION         a popup menu opened; notes when (menu_seen)
#   move_onto_until PLACE LIT ARGS...    moves the pointer to where PLACE says until LIT holds,
#                                        again once a second as a hand would
#   wait_highlighted N                   moves onto item N of the open menu until it shows
#                                        highlighted, and the menu takes a release
#   wait_menu_takes_release SEEN         JUCE's popup-menu rule (below), from a time SEEN
#                                        (now_us) at which the menu was already open

failures=0
mark=0
wait_cap=${WAIT_CAP:-60}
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
        if [ -f "$log.trace" ]; then
            echo "---- events, with the time each was written"
            cat "$log.trace"
        else
            echo "---- events"
            cat "$log" 2> /dev/null
        fi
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

# wait_until SECONDS COMMAND...: runs the command until it succeeds, or the cap passes (status 1)
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    while :; do
        "$@" && return 0
        [ $SECONDS -le $deadline ] || return 1
        poll_pause
    done
}

# JUCE reads X events only when the X connection wakes it up. An Xlib call that reads from the
# connection for its own answer (the open popup menu asks where the pointer is, 20 times a second;
# a repaint waits for the server) pulls any events that came meanwhile into Xlib's queue, where
# they wait until the connection wakes JUCE again: a press or release can sit unseen for as long
# as the pointer stays still. A real hand is never that still. While `nudging` is 1 (with_nudges,
# or a whole test that sets it), every wait moves the pointer by a pixel, back and forth, once a
# second until the window shows what the event should have done (or the cap runs out).
nudging=0 nudge_at=0 nudge_step=1 nudge_noted=0
poll_pause() {
    sleep 0.05
    [ "$nudging" = 1 ] || return 0
    if [ $nudge_at -eq 0 ]; then
        nudge_at=$((SECONDS + 1))
    elif [ $SECONDS -ge $nudge_at ]; then
        [ "$nudge_noted" = 1 ] || { echo "note: nudging the pointer until the window sees the event"; nudge_noted=1; }
        xdotool mousemove_relative -- "$nudge_step" 0
        nudge_step=$((-nudge_step))
        nudge_at=$((SECONDS + 1))
    fi
}

# with_nudges COMMAND...: runs a wait (any of the family) with nudging on; without_nudges with it
# off (a picture of a popup menu opened at the pointer would change with every nudge)
with_nudges() {
    local nudging=1 nudge_at=0 nudge_step=1 nudge_noted=0
    "$@"
}
without_nudges() {
    local nudging=0
    "$@"
}

# expect_until DESCRIPTION COMMAND...: a check that passes once the command succeeds
expect_until() {
    local what=$1
    shift
    if wait_until "$wait_cap" "$@"; then pass "$what"; else fail "$what (not within ${wait_cap} s: $*)"; fi
}

# wait_for SECONDS PATTERN: waits until a line after the mark matches
wait_for() {
    wait_until "$1" has_line "$2"
}

expect_line() { # description, pattern
    if wait_for "$wait_cap" "$2"; then pass "$1"; else fail "$1 (no line matching: $2)"; fi
}

expect_no_line() { # description, pattern: checked now, after the caller proved the window caught up
    if has_line "$2"; then fail "$1 (unexpected: $(since_mark | grep -E -- "$2" | head -n 1))"; else pass "$1"; fi
}

# expect_nothing_before DESCRIPTION UNWANTED PROOF: waits for a PROOF line, one the window can
# only write after it has handled the event under test (and anything that event would have set
# off at once), lets the window's timer report the state that follows, then checks that no
# UNWANTED line came since the mark.
expect_nothing_before() {
    if ! wait_for "$wait_cap" "$3"; then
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
    if wait_until "$wait_cap" value_now_is "$2" "$3"; then pass "$1"; return 0; fi
    fail "$1 ($2 is \"$(last_value "$2")\", not \"$3\")"
    return 1
}
value_now_is() { [ "$(last_value "$1")" = "$2" ]; }

centre_of() { # target name -> "x y" (its last bounds)
    awk -v n="$1" '$1 == "target" && $2 == n { c = int($3 + $5 / 2) " " int($4 + $6 / 2) } END { print c }' "$log"
}

# waits until the window's message thread has run a few more timer ticks: it has then handled
# the pointer and key events sent so far, and a popup menu (which polls the pointer) has seen
# where it is
catch_up() {
    local start now deadline=$((SECONDS + wait_cap))
    start=$(cat "$log.beat" 2> /dev/null || echo 0)
    while [ $SECONDS -le $deadline ]; do
        now=$(cat "$log.beat" 2> /dev/null || echo 0)
        [ "${now:-0}" -ge $((${start:-0} + ${1:-6})) ] 2> /dev/null && return 0
        sleep 0.02
    done
    fail "the window stopped responding"
    return 1
}

# The time now in microseconds, for wait_menu_takes_release.
now_us() {
    local t=$EPOCHREALTIME
    echo "${t//[.,]/}"
}

# wait_menu_takes_release SEEN: a JUCE popup menu treats a button release within a quarter second
# of making its window as the end of the click that opened it, and neither chooses nor closes
# (juce_PopupMenu.cpp: "timeNow > window.windowCreationTime + 250"). SEEN (from now_us) is a
# moment at which the script had already seen the menu open, so its window was made before then:
# a quarter second and a little more (the menu counts whole milliseconds) from SEEN is the rule's
# own time, not a guess at how long something takes. Returns at once when that has passed.
wait_menu_takes_release() {
    local until=$(($1 + 300000))
    while [ "$(now_us)" -lt $until ]; do sleep 0.01; done
}

# expect_menu_open DESCRIPTION: a check that a popup menu has opened (the window logged it); notes
# in menu_seen when the script saw it, for wait_menu_takes_release "$menu_seen"
menu_seen=0
expect_menu_open() {
    expect_line "$1" '^menu open'
    menu_seen=$(now_us)
}

# move_onto_until PLACE LIT ARGS...: moves the pointer to the point that `PLACE ARGS...` prints
# ("X Y ...") until `LIT ARGS...` succeeds, or the cap passes (status 1). As a hand does when
# nothing lights, it moves again once a second, to the place read afresh and a pixel beside the
# last move, so that the window sees a motion.
move_onto_until() {
    local moved_at=-1 side=1
    wait_until "$wait_cap" lit_or_move_onto "$@"
}
lit_or_move_onto() {
    local place=$1 lit=$2 x y
    shift 2
    "$lit" "$@" && return 0
    if [ $((SECONDS - moved_at)) -ge 1 ]; then
        read -r x y _ <<< "$("$place" "$@")"
        [[ "$x$y" =~ ^[0-9]+$ ]] && xdotool mousemove "$((x + side))" "$y"
        side=$((-side))
        moved_at=$SECONDS
    fi
    return 1
}

# wait_highlighted N: moves the pointer onto item N of the open menu until the menu shows it
# highlighted under the pointer (move_onto_until): the menu has then seen the pointer there (it
# polls the pointer rather than taking its events). It returns once the menu takes a release
# (wait_menu_takes_release), counted from the first time this saw the menu's line, so a click at
# once is not lost.
wait_highlighted() {
    local seen
    seen=$(now_us)
    if move_onto_until menu_item_centre item_highlighted "$1"; then
        wait_menu_takes_release "$seen"
        return 0
    fi
    fail "menu item $1 never showed highlighted under the pointer"
    return 1
}
item_highlighted() {
    grep '^menu' "$log" | tail -n 1 | awk -F' [|] item ' -v n="$1" '{ exit !($(n + 1) ~ /highlighted/) }'
}

# centre of item N (1-based, top to bottom, separators included) of the last menu opened
menu_item_centre() {
    grep '^menu open' "$log" | tail -n 1 | awk -F' [|] item ' -v n="$1" '{ split($(n + 1), r, " "); print int(r[1] + r[3] / 2), int(r[2] + r[4] / 2) }'
}

# nudge_if_missed PATTERN: waits, nudging, for a log line after the mark that an event sent before
# should bring about
nudge_if_missed() {
    with_nudges wait_for "$wait_cap" "$1"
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

# grab_region FILE GEOMETRY: the screen in GEOMETRY (WIDTHxHEIGHT+X+Y) as a picture
grab_region() {
    import -window root -crop "$2" +repage "$1" 2> /dev/null
}

# same_picture A B: the two pictures are the same, pixel for pixel
same_picture() {
    [ -s "$1" ] && [ -s "$2" ] && [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}

# wait_region_changed GEOMETRY REFERENCE [SETTLED]: waits until the screen in GEOMETRY differs from
# the picture REFERENCE and has stopped changing: a grab alike to one of the two before it (a text
# box's blinking caret makes the picture alternate, and on a busy machine a grab can take longer
# than a blink); the last grab goes to SETTLED. Status 1 when that never happened within the cap.
wait_region_changed() {
    local grab previous older changed=0 deadline=$((SECONDS + wait_cap))
    grab=$(mktemp "$work/grab.XXXXXX.png")
    previous=$(mktemp "$work/grab.XXXXXX.png")
    older=$(mktemp "$work/grab.XXXXXX.png")
    rm -f "$previous" "$older"
    while [ $SECONDS -le $deadline ]; do
        if grab_region "$grab" "$1" && ! same_picture "$grab" "$2"; then
            changed=1
            if same_picture "$grab" "$previous" || same_picture "$grab" "$older"; then
                [ -n "${3:-}" ] && cp "$grab" "$3"
                rm -f "$grab" "$previous" "$older"
                return 0
            fi
            [ -f "$previous" ] && cp "$previous" "$older"
            cp "$grab" "$previous"
        fi
        poll_pause
    done
    rm -f "$grab" "$previous" "$older"
    [ $changed = 1 ] && echo "  (the screen in $1 changed but never settled)" || echo "  (the screen in $1 never changed)"
    return 1
}

# wait_region_is GEOMETRY REFERENCE: waits until the screen in GEOMETRY is the picture REFERENCE
wait_region_is() {
    local grab status=1 deadline=$((SECONDS + wait_cap))
    grab=$(mktemp "$work/grab.XXXXXX.png")
    while [ $SECONDS -le $deadline ]; do
        grab_region "$grab" "$1" && same_picture "$grab" "$2" && { status=0; break; }
        poll_pause
    done
    rm -f "$grab"
    return $status
}

# screenshot FILE WIDTHxHEIGHT: the top left of the screen, where the window sits
screenshot() {
    catch_up
    import -window root -crop "$2+0+0" +repage "$out/$1" && echo "screenshot: $out/$1"
}
