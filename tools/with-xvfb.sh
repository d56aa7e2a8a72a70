#!/usr/bin/env bash
# Runs a command under a private Xvfb:  tools/with-xvfb.sh COMMAND [ARGS...]
#
# Xvfb picks a free display number itself (-displayfd), so parallel tests never collide. It runs
# with -noreset so that the window-manager atoms created below survive between clients: JUCE looks
# them up "only if they exist" and fails on a bare server without a window manager. The server is
# always stopped by its PID, whatever the command does. The command's exit status is returned.
# XVFB_SCREEN (default 1600x1000x24) sets the screen size. XVFB_WM=openbox runs Debian's openbox as
# the window manager, as on a desktop (focus passed on by the manager at each click); it is started
# and waited for before the command, and stopped by its PID.
set -uo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi

for tool in Xvfb xprop; do
    command -v "$tool" > /dev/null || { echo "with-xvfb: $tool is not installed" >&2; exit 2; }
done

workdir=$(mktemp -d /tmp/qt2914-xvfb.XXXXXX)
xvfb_pid=""
wm_pid=""

stop_server() {
    if [ -n "$wm_pid" ]; then
        kill "$wm_pid" 2> /dev/null
        wait "$wm_pid" 2> /dev/null
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2> /dev/null
        wait "$xvfb_pid" 2> /dev/null
    fi
    rm -rf "$workdir"
}
trap stop_server EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${XVFB_SCREEN:-1600x1000x24}" \
    3> "$workdir/display" > "$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!

# Xvfb writes the display number once it accepts clients (a generous cap for a busy machine).
deadline=$((SECONDS + 60))
while [ $SECONDS -le $deadline ]; do
    [ -s "$workdir/display" ] && break
    kill -0 "$xvfb_pid" 2> /dev/null || break
    sleep 0.05
done

if [ ! -s "$workdir/display" ]; then
    echo "with-xvfb: Xvfb did not start" >&2
    cat "$workdir/xvfb.log" >&2
    exit 2
fi

export DISPLAY=":$(head -n 1 "$workdir/display")"

# Intern the atoms a window manager would have created (as values of a scratch property).
for atom in WM_PROTOCOLS WM_DELETE_WINDOW WM_TAKE_FOCUS _NET_WM_PING WM_CHANGE_STATE WM_STATE \
            _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_STATE _NET_WM_STATE_HIDDEN; do
    xprop -root -f QT2914_ATOM 32a -set QT2914_ATOM "$atom" \
        || { echo "with-xvfb: cannot create $atom on $DISPLAY" >&2; exit 2; }
done
xprop -root -remove QT2914_ATOM

case ${XVFB_WM:-} in
    "") ;;
    openbox)
        command -v openbox > /dev/null || { echo "with-xvfb: openbox is not installed" >&2; exit 2; }
        openbox --sm-disable > "$workdir/wm.log" 2>&1 &
        wm_pid=$!
        # the manager is in charge once it names its check window on the root window
        deadline=$((SECONDS + 60))
        until xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; do
            if [ $SECONDS -gt $deadline ] || ! kill -0 "$wm_pid" 2> /dev/null; then
                echo "with-xvfb: openbox did not start" >&2
                cat "$workdir/wm.log" >&2
                exit 2
            fi
            sleep 0.05
        done
        ;;
    *) echo "with-xvfb: unknown window manager XVFB_WM=$XVFB_WM" >&2; exit 2 ;;
esac

"$@"
