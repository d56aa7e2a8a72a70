#!/usr/bin/env bash
# Runs a command with FOLDER in place of the machine-wide program-data folder, as the built
# plug-in sees it:  tools/with-common-data.sh FOLDER COMMAND [ARGS...]
#
# On Linux that folder is /opt (JUCE's commonApplicationDataDirectory), where the plug-in reads
# its factory presets and manual (/opt/Velmor/...). The plug-in has no switch to move it, so a test
# of the built binaries gets a private mount namespace in which FOLDER is mounted over /opt, for
# the command and its children alone; the rest of the system (the X server, /tmp) is shared. The
# command runs as the calling user, and nothing outside changes. Needs unprivileged user
# namespaces (Debian's default); without them it says so and returns 2. The command's exit status
# is returned; exec all the way, so the caller's $! is the command's own process.
set -uo pipefail

if [ $# -lt 2 ] || [ ! -d "$1" ]; then
    echo "usage: $0 FOLDER COMMAND [ARGS...]   (FOLDER must exist)" >&2
    exit 2
fi
folder=$(cd "$1" && pwd)
shift

if ! unshare --user --map-root-user --mount true 2> /dev/null; then
    echo "with-common-data: this machine allows no private mount namespace (unprivileged user namespaces are off)" >&2
    exit 2
fi

# Mounting needs root inside a first namespace; a second one maps the caller's own ids back, so
# that the command runs as the calling user, not as that namespace's root.
exec unshare --user --map-root-user --mount -- /bin/sh -c '
    folder=$1 uid=$2 gid=$3
    shift 3
    mount --bind "$folder" /opt || { echo "with-common-data: cannot mount $folder over /opt" >&2; exit 2; }
    exec unshare --user --map-user="$uid" --map-group="$gid" -- "$@"
' with-common-data "$folder" "$(id -u)" "$(id -g)" "$@"
