#!/usr/bin/env bash
# Runs a command with DISPLAY naming an X display that does not exist:
#   tools/without-display.sh COMMAND [ARGS...]
#
# A plug-in opens whatever display it finds. Checks that need none must not attach to the desktop
# or to an Xvfb that a GUI test running in parallel starts and stops. The display number is
# reserved the way X servers reserve theirs: this script creates the lock file /tmp/.X<n>-lock
# holding its own PID, so no X server (Xvfb -displayfd included) takes that number while the
# command runs; nothing listens on it, so JUCE runs headless. The lock is removed afterwards and
# the command's exit status returned.
set -uo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi

lock=""
for n in $(seq 2914 3913); do
    # taken: a server's socket (file or abstract) or another lock
    [ -e "/tmp/.X11-unix/X$n" ] && continue
    grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2> /dev/null && continue
    if (set -o noclobber; printf '%10d\n' $$ > "/tmp/.X$n-lock") 2> /dev/null; then
        lock="/tmp/.X$n-lock"
        break
    fi
done

if [ -z "$lock" ]; then
    echo "without-display: no free display number" >&2
    exit 2
fi
trap 'rm -f "$lock"' EXIT

DISPLAY=":$n" "$@"
