#!/usr/bin/env bash
# The installer's and the uninstaller's pages, clicked through as a user does, in a fresh wine
# prefix (inside tools/with-xvfb.sh and tools/with-wine.sh):
#   installer-wizard.sh INSTALLER COMMAND_RUNNER WIZARD_DRIVER SCREENSHOT_PREFIX
#
#  1. Installing the VST3 only: every text on every page fits its box (none cut off), each
#     component's description too. With the VST2 unticked the components page's button says
#     Install and starts copying (the VST2 folder page is skipped); with both plug-ins unticked it
#     is off. Only the VST3 gets installed, and Add/Remove Programs counts what was installed.
#  2. Installing again with the VST2 only: the Browse dialog of the folder page asks for the VST2
#     folder. The VST3 from before is removed; the registry entry lists and counts what is there.
#  3. Uninstalling as Add/Remove Programs starts it: its details list names each folder it removes
#     as it is (no "..\"); then everything is gone.
# Screenshots: SCREENSHOT_PREFIX-license.png, -components.png, -vst2-folder.png, -uninstalled.png.
set -uo pipefail # every check says itself what failed; the run goes on
[ $# -eq 4 ] || { echo "usage: $0 INSTALLER COMMAND_RUNNER WIZARD_DRIVER SCREENSHOT_PREFIX" >&2; exit 2; }
installer=$1 runner=$2 wizard=$3 shots=$4
source "$(cd "$(dirname "$0")" && pwd)/installer-lib.sh"
work=$(mktemp -d /tmp/qt2914-wizard.XXXXXX)
trap '[ -z "$gui_pid" ] || kill "$gui_pid" 2> /dev/null; rm -rf "$work"' EXIT

setup="Sonovra QT2914 Setup"
to_components=("page=Welcome to Sonovra QT2914 Setup" fits click=1 "page=License Agreement" fits)
finish_setup=("page=Completing Sonovra QT2914 Setup" fits click=1 closed)

# What Add/Remove Programs should count: NSIS counts each installed file in whole KB.
installed_size() {
    local f bytes total=0
    for f in "$@"; do
        bytes=$(stat -c %s "$(linux_path "$f")")
        total=$((total + (bytes + 1023) / 1024))
    done
    echo $total
}
content_files() {
    echo "$manual_file"
    (cd "$(linux_path "$factory_set")" && find . -type f) | while IFS= read -r f; do f=${f#./}; echo "$factory_set\\${f//\//\\}"; done
}
# check_installed VST3(0|1) VST2(0|1): the plug-ins there or not, and the registry entry saying so
check_installed() {
    local files=()
    mapfile -t files < <(content_files)
    if [ "$1" = 1 ]; then
        [ -f "$(linux_path "$vst3_module")" ] || fail "the VST3 is not installed"
        [ "$(registry_value VST3)" = 0x1 ] || fail "the registry entry does not list the VST3"
        files+=("$vst3_module")
    else
        [ ! -e "$(linux_path "$vst3_bundle")" ] || fail "the VST3 bundle is there"
        [ -z "$(registry_value VST3)" ] || fail "the registry entry lists the VST3"
    fi
    if [ "$2" = 1 ]; then
        [ -f "$(linux_path "$vst2_dll")" ] || fail "the VST2 is not installed"
        [ "$(registry_value VST2Folder)" = "$vst2_folder" ] || fail "the registry entry names the VST2 folder '$(registry_value VST2Folder)'"
        files+=("$vst2_dll")
    else
        [ ! -e "$(linux_path "$vst2_dll")" ] || fail "the VST2 DLL is there"
        [ -z "$(registry_value VST2Folder)" ] || fail "the registry entry lists a VST2 folder"
    fi
    local expected counted
    expected=$(installed_size "${files[@]}")
    counted=$(($(registry_value EstimatedSize)))
    echo "Add/Remove Programs counts $counted KB; the installed files take $expected KB"
    [ "$counted" -eq "$expected" ] || fail "Add/Remove Programs counts $counted KB, not the $expected KB installed"
}

step "installing the VST3 only"
start_wizard "$wine" "$installer"
drive "$setup" "${to_components[@]}" && screenshot_of "$setup" "$shots-license.png" \
    && drive "$setup" click=1 "page=Choose Components" fits \
         select=1 "has=1043=VST2" fits select=2 "has=1043=factory presets" fits select=0 "has=1043=VST3" fits \
    && screenshot_of "$setup" "$shots-components.png" \
    && drive "$setup" "checked=0=1" "checked=1=1" "text=1=Next >" \
         toggle=1 "checked=1=0" "text=1=Install" enabled=1=1 \
         toggle=0 "checked=0=0" enabled=1=0 \
         toggle=0 "checked=0=1" enabled=1=1 "text=1=Install" \
         click=1 "${finish_setup[@]}"
wizard_status || fail "the installer exited with status $?"
check_installed 1 0

step "installing again, the VST2 only"
start_wizard "$wine" "$installer"
drive "$setup" "${to_components[@]}" click=1 "page=Choose Components" toggle=0 "checked=0=0" "checked=1=1" \
         "text=1=Next >" click=1 "page=VST2 Plug-in Folder" fits "text=1019=$vst2_folder" \
    && screenshot_of "$setup" "$shots-vst2-folder.png" \
    && drive "$setup" "browse=Select the folder your host scans for VST2 plug-ins" "text=1=Install" click=1 \
         "${finish_setup[@]}"
wizard_status || fail "the installer exited with status $?"
check_installed 0 1

step "uninstalling as Add/Remove Programs starts it"
uninstall="Sonovra QT2914 Uninstall"
# the uninstall command returns at once; its copy in the temporary folder shows the pages
run_cmdline "$(registry_value UninstallString)"
drive "$uninstall" "page=Uninstall Sonovra QT2914" fits click=1 "page=Uninstallation Complete" fits \
    "details=Remove folder: C:\\Program Files\\Velmor" > "$work/details" \
    && screenshot_of "$uninstall" "$shots-uninstalled.png" \
    && drive "$uninstall" click=1 closed
cat "$work/details"
grep '^  | ' "$work/details" | grep -F '..' && fail "a line of the details list has a '..' in it"
check_removed
step "done"

finish "the installer's pages work as a user expects"
