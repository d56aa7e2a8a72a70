#!/usr/bin/env bash
# The installer and the uninstaller when they cannot finish, in a fresh wine prefix (inside
# tools/with-xvfb.sh and tools/with-wine.sh):
#   installer-in-use.sh INSTALLER WINDOWS_TESTHOST COMMAND_RUNNER WIZARD_DRIVER SCREENSHOT_PREFIX
#
#  1. While a host has the installed VST3 (then the VST2) loaded, a silent install and the quiet
#     uninstall (the QuietUninstallString of Add/Remove Programs) each stop with exit code 2 and
#     change nothing: the plug-in files stay as they were (a mark added to each survives), and so
#     do the presets, the manual, the uninstaller and the registry entry. Once the host has let go,
#     both run through.
#  2. The same by clicks: the installer asks to close the host, and Retry after the host has let
#     go installs. Cancel stops the uninstaller (VST3 in use) and the installer (VST2 in use, in a
#     folder chosen deep, one of its names wider than a line) with exit code 2, nothing changed:
#     the stopped page names the file on a line of its own and its folder, each shown whole in the
#     details list (none of their lines cut short), and its progress bar is empty.
#  3. An install that stops while copying (here the VST2 folder cannot be made) leaves the
#     uninstaller and the registry entry, and the uninstaller then removes what was copied.
# Screenshots: SCREENSHOT_PREFIX-uninstall-stopped.png, -install-aborted.png (the stopped pages).
set -uo pipefail # every check says itself what failed; the run goes on
[ $# -eq 5 ] || { echo "usage: $0 INSTALLER WINDOWS_TESTHOST COMMAND_RUNNER WIZARD_DRIVER SCREENSHOT_PREFIX" >&2; exit 2; }
installer=$1 testhost=$2 runner=$3 wizard=$4 shots=$5
source "$(cd "$(dirname "$0")" && pwd)/installer-lib.sh"
trap release_plugin EXIT

mark="added by the in-use check"
mark() { local f; for f in "$@"; do echo "$mark" >> "$(linux_path "$f")"; done; }
is_marked() { tail -c 100 "$(linux_path "$1")" | grep -q "$mark"; }
# every installed file with its checksum, and the registry entry
state() {
    (cd "$drive_c" && find "Program Files/Common Files/VST3" "Program Files/VSTPlugins" "Program Files/Velmor" \
        ProgramData/Velmor -type f -exec md5sum {} + 2> /dev/null | sort)
    "$wine" reg query "$uninstall_key" 2>&1 | tr -d '\r'
}
# run NAME EXPECTED_STATUS COMMAND...
run() {
    local name=$1 expected=$2 status=0
    shift 2
    "$@" || status=$?
    echo "$name: exit code $status"
    [ "$status" -eq "$expected" ] || fail "$name: exit code $status, expected $expected"
}
quiet_uninstall() { run_cmdline "$(registry_value QuietUninstallString)"; return $cmdline_status; }
# stopped_at FILE: the wizard driver's steps for a page that a plug-in file in use stopped (in
# stopped_page): the file named whole, the bar showing that nothing was done
stopped_at() {
    stopped_page=("shown=A host has this plug-in loaded, so nothing was changed:" "shown=File: ${1##*\\}"
                  "shown=Folder: ${1%\\*}" bar=0 fits)
}

step "silent install"
run "install" 0 "$wine" "$installer" /S
mark "$vst3_module" "$vst2_dll"
state > /tmp/qt2914-state.$$
trap 'release_plugin; [ -z "$gui_pid" ] || kill "$gui_pid" 2> /dev/null; rm -f /tmp/qt2914-state.$$*' EXIT

for held in "vst3 $vst3_bundle" "vst2 $vst2_dll"; do
    format=${held%% *} path=${held#* }
    step "silent install and quiet uninstall while a host has the $format plug-in loaded"
    hold_plugin "$format" "$path"
    run "install, $format in use" 2 "$wine" "$installer" /S
    state | diff /tmp/qt2914-state.$$ - >&2 || fail "the install that stopped changed the files or the registry (above)"
    run "quiet uninstall, $format in use" 2 quiet_uninstall
    state | diff /tmp/qt2914-state.$$ - >&2 || fail "the uninstall that stopped changed the files or the registry (above)"
    release_plugin
done

step "both again, the host closed"
run "install" 0 "$wine" "$installer" /S
is_marked "$vst3_module" && fail "the VST3 module was not replaced"
is_marked "$vst2_dll" && fail "the VST2 DLL was not replaced"
run "quiet uninstall" 0 quiet_uninstall
check_removed

step "by clicks: the installer waits for the host to let go"
run "install" 0 "$wine" "$installer" /S
mark "$vst3_module"
hold_plugin vst3 "$vst3_bundle"
setup="Sonovra QT2914 Setup"
to_installing=("page=Welcome to Sonovra QT2914 Setup" click=1 "page=License Agreement" click=1
               "page=Choose Components" click=1 "page=VST2 Plug-in Folder")
start_wizard "$wine" "$installer"
drive "$setup" "${to_installing[@]}" click=1 "message=is in use"
is_marked "$vst3_module" || fail "the installer changed the VST3 while it asked"
release_plugin
drive "$setup" answer=4 "page=Completing Sonovra QT2914 Setup" click=1 closed
run "install by clicks, Retry once the host let go" 0 wizard_status
is_marked "$vst3_module" && fail "Retry did not replace the VST3 module"

step "by clicks: the uninstaller stops"
hold_plugin vst3 "$vst3_bundle"
state > /tmp/qt2914-state.$$
title="Sonovra QT2914 Uninstall"
stopped_at "$vst3_module"
start_wizard "$wine" "$runner" "\"$uninstaller\" _?=$install_folder"
drive "$title" "page=Uninstall Sonovra QT2914" click=1 "message=is in use" answer=2 \
    "page=Uninstall Stopped" "${stopped_page[@]}" \
    && screenshot_of "$title" "$shots-uninstall-stopped.png" \
    && drive "$title" "enabled=1=0" click=2 closed
run "uninstall by clicks, VST3 in use, Cancel" 2 wizard_status
state | diff /tmp/qt2914-state.$$ - >&2 || fail "the uninstall that stopped changed the files or the registry (above)"
release_plugin

step "by clicks: the installer stops, the VST2 in a folder chosen deep"
run "quiet uninstall" 0 quiet_uninstall
deep="C:\\Studio\\Music Production\\Plug-ins and Effects\\VST2 Plug-ins (64-bit)\\Filters, Wahs and Envelopes"
deep+="\\The plug-ins of the second studio upstairs, which its engineers keep apart from the others"
deep_dll="$deep\\$product_key.dll"
"$wine" reg add "$uninstall_key" /v VST2Folder /d "$deep" /f > /dev/null
run "install, the VST2 into the deep folder" 0 "$wine" "$installer" /S
mark "$deep_dll"
hold_plugin vst2 "$deep_dll"
state > /tmp/qt2914-state.$$
stopped_at "$deep_dll"
start_wizard "$wine" "$installer"
drive "$setup" "${to_installing[@]}" "text=1019=$deep" click=1 "message=is in use" answer=2 \
    "page=Installation Aborted" "${stopped_page[@]}" \
    && screenshot_of "$setup" "$shots-install-aborted.png" \
    && drive "$setup" "enabled=1=0" click=2 closed
run "install by clicks, VST2 in use, Cancel" 2 wizard_status
state | diff /tmp/qt2914-state.$$ - >&2 || fail "the install that stopped changed the files or the registry (above)"
is_marked "$deep_dll" || fail "the install that stopped replaced the VST2 DLL"
release_plugin

step "an install that stops while copying"
run "quiet uninstall" 0 quiet_uninstall
# the folder for the VST2 DLL would be below a file
blocked="C:\\Blocked by a file"
echo "a file" > "$(linux_path "$blocked")"
"$wine" reg add "$uninstall_key" /v VST2Folder /d "$blocked\\VST2" /f > /dev/null
run "install, VST2 folder impossible" 2 "$wine" "$installer" /S
[ -f "$(linux_path "$uninstaller")" ] || fail "the install that stopped left no uninstaller"
[ "$(registry_value DisplayName)" = "Sonovra QT2914" ] || fail "the install that stopped left no Add/Remove Programs entry"
[ -f "$(linux_path "$vst3_module")" ] || fail "the install did not get as far as the VST3"
run "quiet uninstall after it" 0 quiet_uninstall
check_removed
step "done"

finish "the in-use checks passed"
