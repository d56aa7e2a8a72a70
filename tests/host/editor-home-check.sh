#!/usr/bin/env bash
# The plug-in's window made by our test host, as a host makes the view, with a HOME that is not an
# absolute path:
#   editor-home-check.sh TESTHOST vst3|vst2 PLUGIN      (under tools/with-xvfb.sh)
# For HOME "~", "~/x", "relative", "" and unset the host must not crash, nothing may appear in the
# host's working folder (an empty folder of its own), and the plug-in's files (the factory preset
# it copies at the window's opening, the settings it writes at the closing) must land in the
# account's home; with an absolute HOME they land there instead.
#
# The account's home is never written: the host runs in a private mount namespace in which a
# temporary folder is mounted over it (and a common data folder of the test's own over /opt, with
# tools/with-common-data.sh), so what the plug-in makes there is seen from outside in that folder
# and goes with it. Needs unprivileged user namespaces, as the window tests do.
set -uo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 TESTHOST vst3|vst2 PLUGIN" >&2
    exit 2
fi
testhost=$1 format=$2 plugin=$3
root=$(cd "$(dirname "$0")/../.." && pwd)

account_home=$(getent passwd "$(id -u)" | cut -d: -f6)
case $account_home in
    /?*) [ -d "$account_home" ] || { echo "the account's home $account_home is not a folder" >&2; exit 2; } ;;
    *) echo "the account has no home folder to stand in for (\"$account_home\")" >&2; exit 2 ;;
esac

work=$(mktemp -d /tmp/qt2914-editor-home.XXXXXX)
trap 'rm -rf "$work"' EXIT

# the factory set: one preset, which the window copies into the preset folder when it opens
common=$work/common
mkdir -p "$common/Velmor/Default Presets/SonovraQT2914/Ver.1.0.0/Bass"
cp "$root/presets/factory/Bass/Bass Wah.vqtp" "$common/Velmor/Default Presets/SonovraQT2914/Ver.1.0.0/Bass/"
preset="Documents/Velmor/Presets/SonovraQT2914/Bass/Bass Wah.vqtp"
settings="Documents/Velmor/Settings/SonovraQT2914.setting"

failures=0

# check NAME account|given ENV_ARGUMENT...: the window once, with HOME as env sets it; the plug-in's
# files must land in the account's home or in the given one (and nothing in the other)
check() {
    local name=$1 expected=$2
    shift 2
    local run=$work/run
    rm -rf "$run" "$work/account" "$work/given"
    mkdir -p "$run/cwd" "$run/window" "$run/runtime" "$work/account" "$work/given"
    # asked to close before it opens: the host closes the window as soon as it is on the screen
    touch "$run/window/close"
    # XDG_RUNTIME_DIR as a desktop session sets it: without one GLib (the framework asks gsettings
    # for the desktop's theme) keeps a cache of its own below whatever HOME says
    # (the braces keep the shell's own word on a crash out of the log; the status says it)
    { (cd "$run/cwd" && "$root/tools/with-common-data.sh" "$common" \
        unshare --user --map-root-user --mount -- /bin/sh -c '
            mount --bind "$1" "$2" || { echo "cannot mount a folder over the account home $2" >&2; exit 2; }
            uid=$3 gid=$4
            shift 4
            exec unshare --user --map-user="$uid" --map-group="$gid" -- "$@"
        ' editor-home "$work/account" "$account_home" "$(id -u)" "$(id -g)" \
        env "$@" XDG_RUNTIME_DIR="$run/runtime" "$testhost" "$format" "$plugin" "editor-window=$run/window") \
        > "$run/host.log" 2>&1; } 2> /dev/null
    local status=$?

    local problems=() other=account
    [ "$expected" = account ] && other=given
    [ $status -eq 0 ] || problems+=("the host ended with status $status")
    [ -f "$run/window/shown" ] || problems+=("the window never showed")
    [ -z "$(ls -A "$run/cwd")" ] \
        || problems+=("made in the working folder: $(cd "$run/cwd" && find . -mindepth 1 | head -n 5 | tr '\n' ' ')")
    for file in "$preset" "$settings"; do
        [ -f "$work/$expected/$file" ] || problems+=("no $file in the $expected home")
    done
    [ -z "$(ls -A "$work/$other")" ] || problems+=("made in the $other home: $(ls -A "$work/$other" | tr '\n' ' ')")
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok    $name"
    else
        failures=$((failures + 1))
        echo "FAIL  $name:"
        printf '        %s\n' "${problems[@]}"
        sed 's/^/        | /' "$run/host.log" | tail -n 20
    fi
}

check 'HOME "~"' account HOME="~"
check 'HOME "~/x"' account HOME="~/x"
check 'HOME "relative"' account HOME=relative
check 'HOME ""' account HOME=
check 'HOME unset' account -u HOME
check 'HOME absolute' given HOME="$work/given"

[ $failures -eq 0 ] || { echo "$failures of 6 cases failed"; exit 1; }
echo "all cases held"
