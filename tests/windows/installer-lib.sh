# What the installer checks share (sourced by installer-*.sh, inside tools/with-wine.sh): where the
# product goes in the prefix, its registry entry, waiting for a condition, and a host that keeps a
# plug-in loaded. Needs WINEPREFIX and QT2914_WINE.
export LC_ALL=C.UTF-8 # one sort order for the file lists; UTF-8 file names for wine
wine=$QT2914_WINE
drive_c="$WINEPREFIX/drive_c"

product_key=SonovraQT2914
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product_key"
vst3_bundle="C:\\Program Files\\Common Files\\VST3\\$product_key.vst3"
vst3_module="$vst3_bundle\\Contents\\x86_64-win\\$product_key.vst3"
vst2_folder="C:\\Program Files\\VSTPlugins"
vst2_dll="$vst2_folder\\$product_key.dll"
factory_set="C:\\ProgramData\\Velmor\\Default Presets\\$product_key\\Ver.1.0.0"
manual_file="C:\\ProgramData\\Velmor\\User Manuals\\$product_key Manual.pdf"
install_folder="C:\\Program Files\\Velmor\\$product_key"
uninstaller="$install_folder\\Uninstall $product_key.exe"

failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
finish() {
    [ $failures -eq 0 ] || { echo "$failures check(s) FAILED" >&2; exit 1; }
    echo "$1"
}
step_started=$SECONDS
step() { echo "-- $* (previous step: $((SECONDS - step_started)) s)"; step_started=$SECONDS; }

# what Windows calls C:\... is $drive_c/... here
linux_path() { local p=${1#C:\\}; echo "$drive_c/${p//\\//}"; }
# every file and link on drive C, links not followed (the user folders link into HOME)
snapshot() { (cd "$drive_c" && find . -xdev \( -type f -o -type l \) | sort); }

# a value of the product's Add/Remove Programs entry (empty when the value or the entry is missing)
registry_value() {
    "$wine" reg query "$uninstall_key" /v "$1" 2> /dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
registry_entry_exists() { "$wine" reg query "$uninstall_key" > /dev/null 2>&1; }

# Runs a command line as written (the registry's uninstall commands), waits for it; its status
cmdline_status=0
run_cmdline() { cmdline_status=0; "$wine" "$runner" "$1" || cmdline_status=$?; }

# wait_until WHAT COMMAND...: polls COMMAND until it succeeds, at most a minute; fails otherwise
wait_until() {
    local what=$1 deadline=$((SECONDS + ${WAIT_CAP:-60}))
    shift
    until "$@"; do
        [ $SECONDS -le $deadline ] || { fail "waited ${WAIT_CAP:-60} s for $what"; return 1; }
        sleep 0.2
    done
}

# After an uninstall: its own file goes right after it has ended; then nothing of the product is left
check_removed() {
    local f
    wait_until "the uninstaller to remove itself" test ! -e "$(linux_path "$install_folder")"
    for f in "$vst3_bundle" "$vst2_dll" "C:\\Program Files\\Velmor" "C:\\ProgramData\\Velmor"; do
        [ ! -e "$(linux_path "$f")" ] || fail "the uninstall left $f"
    done
    ! registry_entry_exists || fail "the uninstall left the registry entry"
}

# hold_plugin vst3|vst2 WINDOWS_PATH: the test host loads the plug-in and keeps it loaded (with its
# window open, on the display of tools/with-xvfb.sh) until release_plugin
held_pid="" held_dir=""
hold_plugin() {
    held_dir=$(mktemp -d /tmp/qt2914-held.XXXXXX)
    "$wine" "$testhost" "$1" "$2" "editor-window=Z:$held_dir" > "$held_dir/log" 2>&1 &
    held_pid=$!
    wait_until "the test host to load $2" test -s "$held_dir/shown" || cat "$held_dir/log" >&2
}
release_plugin() {
    [ -n "$held_pid" ] || return 0
    touch "$held_dir/close"
    wait "$held_pid" || fail "the test host holding the plug-in failed: $(cat "$held_dir/log")"
    rm -rf "$held_dir"
    held_pid="" held_dir=""
}

# screenshot_of TITLE PNG: a picture of the window whose title begins with TITLE
screenshot_of() {
    local id
    id=$(xwininfo -root -tree | grep -F " \"$1" | head -1 | awk '{print $1}')
    if [ -n "$id" ] && import -window "$id" "$2"; then
        echo "screenshot: $2"
    else
        fail "no window '$1' for a screenshot"
    fi
}

# start_wizard COMMAND...: an installer or uninstaller with its pages, in the background; drive
# TITLE STEP... then clicks through it with the wizard driver (qt2914_wine_wizard). When a step
# fails, the wizard is ended so that the check cannot hang; wizard_status gives its exit code.
gui_pid=""
start_wizard() { "$@" & gui_pid=$!; }
drive() {
    "$wine" "$wizard" "$@" && return 0
    fail "the wizard did not go as expected (above)"
    [ -z "$gui_pid" ] || kill "$gui_pid" 2> /dev/null || true
    return 1
}
wizard_status() { local status=0; wait "$gui_pid" || status=$?; gui_pid=""; return $status; }
