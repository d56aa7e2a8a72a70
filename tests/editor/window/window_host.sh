# The plug-in's own window in our window host (tools/windowhost), for the window tests: a temporary
# HOME with the plug-ins installed into it as tools/install-plugins.sh installs them, a common data
# folder of the test's own, and the commands that drive the host and read the screen. Sourced by a
# window test after it sets host, format, build and out; it sources window_checks.sh (fail, pass,
# set_mark, since_mark, wait_for, ...). The test fills the common data folder, then start_host.
#
# Every wait is for a condition, with a generous cap; nothing sleeps for a fixed time.

source "$(dirname "${BASH_SOURCE[0]}")/../../kit/window_checks.sh"

# --- folders: nothing of the test machine is read or written. The common data folder is the
# test's own, mounted where the plug-in looks (/opt on Linux) for the host alone
# (tools/with-common-data.sh): manual_file is where the test puts the manual, manual where the
# plug-in finds it.
export HOME=$work/home
common=$work/common
presets=$HOME/Documents/Velmor/Presets/SonovraQT2914
factory_set="$common/Velmor/Default Presets/SonovraQT2914/Ver.1.0.0"
manual_file="$common/Velmor/User Manuals/SonovraQT2914 Manual.pdf"
manual="/opt/Velmor/User Manuals/SonovraQT2914 Manual.pdf"
mkdir -p "$HOME" "$factory_set" "$(dirname "$manual_file")"
"$(dirname "${BASH_SOURCE[0]}")/../../../tools/install-plugins.sh" "$build" > /dev/null \
    || { echo "installing the plug-ins failed"; exit 1; }
case $format in
    vst3) plugin="$HOME/.vst3/SonovraQT2914.vst3" ;;
    vst2) plugin="$HOME/.vst/SonovraQT2914.so" ;;
esac

# where the host puts the plug-in's window on the screen
origin_x=40
origin_y=40

# start_host [NAME=VALUE...]: the host on the plug-in (with those variables set for it alone),
# until the plug-in's window is on the screen
start_host() {
    touch "$work/commands"
    start_app "$(dirname "${BASH_SOURCE[0]}")/../../../tools/with-common-data.sh" "$common" \
        env "$@" "$host" "$format" "$plugin" "$work"
    wait_for "$wait_cap" '^ready' || { fail "the plug-in's window did not open"; exit 1; }
}

source "$(dirname "${BASH_SOURCE[0]}")/host_commands.sh"

answers() { # expected, command...: the host answers the command with the expected text
    [ "$(cmd "${@:2}")" = "$1" ]
}

# expect_answer DESCRIPTION EXPECTED COMMAND...: waits until the host answers so
expect_answer() {
    local what=$1 expected=$2
    shift 2
    if wait_until "$wait_cap" answers "$expected" "$@"; then pass "$what"; else fail "$what ($* answers \"$(cmd "$@")\", not \"$expected\")"; fi
}

# screen X Y: a point of the plug-in's window on the screen
screen() { echo $((origin_x + $1)) $((origin_y + $2)); }

click_at() { # x y in the window [xdotool click options...]
    local x y
    read -r x y <<< "$(screen "$1" "$2")"
    shift 2
    xdotool mousemove "$x" "$y" click "$@" 1
}

shot() { # name width height: a screenshot of the window into the output folder
    cmd screenshot "$out/${format}_$1.png" "$2" "$3" > /dev/null && echo "screenshot: $out/${format}_$1.png"
}

