#!/usr/bin/env bash
# The Windows installer as a user meets it, in a fresh wine prefix (inside tools/with-xvfb.sh and
# tools/with-wine.sh):
#   installer-check.sh INSTALLER WINDOWS_TESTHOST VERSION_READER COMMAND_RUNNER FACTORY_PRESETS MANUAL VERSION SCREENSHOT_PNG
#
#  1. The installer runs silently (/S) and puts every file where it belongs, and nothing else:
#     the VST3 bundle, the VST2 DLL, the factory presets, the manual and the uninstaller, each the
#     same as its source; Add/Remove Programs lists the product.
#  2. Both installed DLLs, the installer and the uninstaller carry a version resource with the
#     product's identity, each describing what it is.
#  3. The host checks pass on the installed VST3, named by its bundle folder as hosts name it (and
#     the VST2's identity), where it was installed.
#  4. The first plug-in window copies the installed factory presets into the user's Documents
#     folder (screenshot of that window). The user then changes a copied preset and saves one of
#     their own.
#  5. The quiet uninstall as Add/Remove Programs names it (QuietUninstallString), run the way
#     deployment tools run it, returns only when it has removed every installed file, the folders it
#     made and its registry entry; its own file goes right after. It leaves the user's Documents
#     folder exactly as it was.
#  6. Installing again offers the VST2 folder chosen the last time (silently: uses it), and
#     replaces the DLL there.
# Each step prints how long it took (for the record; nothing here asserts a time).
set -euo pipefail
[ $# -eq 8 ] || { echo "usage: $0 INSTALLER WINDOWS_TESTHOST VERSION_READER COMMAND_RUNNER FACTORY_PRESETS MANUAL VERSION SCREENSHOT_PNG" >&2; exit 2; }
installer=$1 testhost=$2 version_reader=$3 runner=$4 factory=$5 manual=$6 version=$7 screenshot=$8
here=$(cd "$(dirname "$0")" && pwd)
source "$here/installer-lib.sh"
work=$(mktemp -d /tmp/qt2914-installer.XXXXXX)
trap 'rm -rf "$work"' EXIT

step "installer $(basename "$installer") ($(stat -c %s "$installer") bytes), silent"
snapshot > "$work/before"
"$wine" "$installer" /S || fail "the installer exited with status $?"
snapshot > "$work/after-install"
comm -13 "$work/before" "$work/after-install" > "$work/installed"

step "files where they belong"
{
    echo "$vst3_module"
    echo "$vst2_dll"
    echo "$manual_file"
    echo "$uninstaller"
    (cd "$factory" && find . -type f) | while IFS= read -r f; do f=${f#./}; echo "$factory_set\\${f//\//\\}"; done
} | while IFS= read -r f; do p=$(linux_path "$f"); echo "./${p#"$drive_c"/}"; done | sort > "$work/expected"
if ! diff "$work/expected" "$work/installed" > "$work/difference"; then
    fail "the installed files differ from the list (< missing, > not expected):"
    cat "$work/difference" >&2
fi
cmp -s "$manual" "$(linux_path "$manual_file")" || fail "$manual_file is not $manual"
diff -r "$factory" "$(linux_path "$factory_set")" > /dev/null || fail "the factory set differs from $factory"
echo "installed $(wc -l < "$work/installed") files: $(grep -c '\.vqtp$' "$work/installed") presets, the manual," \
     "the VST3 module, the VST2 DLL and the uninstaller"

"$wine" reg query "$uninstall_key" | tr -d '\r' > "$work/entry" || fail "Add/Remove Programs does not list the product"
value() { sed -n "s/^ *$1 *REG_[A-Z_]* *//p" "$work/entry"; }
[ "$(value DisplayName)" = "Sonovra QT2914" ] || fail "Add/Remove Programs names it '$(value DisplayName)'"
[ "$(value DisplayVersion)" = "$version" ] || fail "Add/Remove Programs shows version '$(value DisplayVersion)'"
[ "$(value Publisher)" = "Velmor" ] || fail "Add/Remove Programs shows publisher '$(value Publisher)'"
[ "$(value UninstallString)" = "\"$uninstaller\"" ] || fail "the uninstall command is '$(value UninstallString)'"
echo "Add/Remove Programs: $(value DisplayName) $(value DisplayVersion) by $(value Publisher)," \
     "$(($(value EstimatedSize))) KB; uninstall: $(value QuietUninstallString)"

step "version resources (objdump and the Windows version API)"
for f in "$vst3_module" "$vst2_dll" "$installer" "$uninstaller"; do
    [ -f "$f" ] && p=$f || p=$(linux_path "$f")
    x86_64-w64-mingw32-objdump -h "$p" > "$work/sections"
    grep ' \.rsrc ' "$work/sections" | sed "s|^|$(basename "$p"): |" || fail "$f has no .rsrc section"
done
resources() { # per DLL: file, description, original file name
    local args=()
    while [ $# -gt 0 ]; do
        args+=("file=$1" "Fixed=$version.0" "FileVersion=$version" "ProductVersion=$version"
               "ProductName=Sonovra QT2914" "CompanyName=Velmor" "FileDescription=$2" "OriginalFilename=$3"
               "LegalCopyright=Copyright (C) Velmor. Free software under the GNU General Public License, version 3.")
        shift 3
    done
    for f in "Z:$installer installer" "$uninstaller uninstaller"; do
        args+=("file=${f% *}" "ProductName=Sonovra QT2914" "CompanyName=Velmor" "ProductVersion=$version"
               "FileDescription=Sonovra QT2914 $version ${f##* }")
    done
    "$wine" "$version_reader" "${args[@]}" | tr -d '\r'
}
resources "$vst3_module" "Sonovra QT2914 VST3 plug-in" "$product_key.vst3" \
          "$vst2_dll" "Sonovra QT2914 VST2-compatible plug-in" "$product_key.dll" \
    || fail "the version resources"

step "host checks on the installed plug-ins"
"$wine" "$testhost" vst3 "$vst3_bundle" identity parameters audio midi state programs program-state class-ids \
    || fail "the installed VST3 failed the host checks"
"$wine" "$testhost" vst2 "$vst2_dll" identity || fail "the installed VST2 failed the identity check"

step "first plug-in window"
documents=$(find "$drive_c/users" -mindepth 2 -maxdepth 2 -name Documents ! -path '*/Public/*' | head -1)
presets="$documents/Velmor/Presets/$product_key"
settings="$documents/Velmor/Settings/$product_key.setting"
[ ! -e "$presets" ] || fail "the user had a preset folder before the first window"
"$here/editor-screenshot.sh" "$testhost" vst3 "$vst3_bundle" "$screenshot" 325x454 \
    || fail "the installed VST3's window"
if diff -r "$factory" "$presets" > /dev/null; then
    echo "the first window copied $(find "$presets" -name '*.vqtp' | wc -l) factory presets into Documents"
else
    fail "the user's preset folder is not the factory set"
fi
grep -q 'v100Copied="true"' "$settings" 2> /dev/null || fail "the settings file does not remember the copy"

# the user changes a copied factory preset and saves one of their own in a folder of their own
changed=$(cd "$presets" && find . -name '*.vqtp' | sort | head -1)
echo "<!-- changed by the user -->" >> "$presets/$changed"
mkdir -p "$presets/Mine"
cp "$presets/$changed" "$presets/Mine/My Sound.vqtp"
(cd "$documents" && find -L Velmor -type f -exec md5sum {} + | sort) > "$work/documents-before"

step "the quiet uninstall, as Add/Remove Programs names it and deployment tools run it"
quiet=$(registry_value QuietUninstallString)
[ "$quiet" = "\"$uninstaller\" /S _?=$install_folder" ] || fail "the quiet uninstall command is '$quiet'"
run_cmdline "$quiet"
[ $cmdline_status -eq 0 ] || fail "the quiet uninstall exited with status $cmdline_status"
# right when it has returned: all gone but the uninstaller's own file, which goes once it has ended
snapshot > "$work/after-uninstall"
own=$(linux_path "$uninstaller")
comm -12 "$work/installed" "$work/after-uninstall" | grep -vxF "./${own#"$drive_c"/}" > "$work/left" || true
[ ! -s "$work/left" ] || { fail "the quiet uninstall returned before it had removed:"; cat "$work/left" >&2; }
registry_entry_exists && fail "the quiet uninstall returned before it had removed its registry entry"
wait_until "the uninstaller to remove its own file" test ! -e "$(linux_path "$uninstaller")" || true
for folder in "C:\\Program Files\\Common Files\\VST3\\$product_key.vst3" "C:\\Program Files\\VSTPlugins" \
              "C:\\Program Files\\Velmor" "C:\\ProgramData\\Velmor"; do
    [ ! -e "$(linux_path "$folder")" ] || fail "the uninstaller left the folder $folder"
done
(cd "$documents" && find -L Velmor -type f -exec md5sum {} + | sort) > "$work/documents-after"
if diff "$work/documents-before" "$work/documents-after" >&2; then
    echo "the user's $(wc -l < "$work/documents-after") files under Documents are untouched" \
         "(with the changed $changed and Mine/My Sound.vqtp)"
else
    fail "the uninstaller changed the user's Documents folder (above: < before, > after)"
fi
step "installing again over an earlier install that put the VST2 DLL into another folder"
old_folder="C:\\VST2 Plug-ins"
mkdir -p "$(linux_path "$old_folder")"
echo "an earlier install's copy" > "$(linux_path "$old_folder")/$product_key.dll"
"$wine" reg add "$uninstall_key" /v VST2Folder /d "$old_folder" /f > /dev/null || fail "cannot note the earlier folder"
"$wine" "$installer" /S || fail "the installer exited with status $?"
[ "$(head -c 2 "$(linux_path "$old_folder")/$product_key.dll")" = MZ ] \
    || fail "the DLL in the folder chosen the last time, $old_folder, was not replaced"
[ ! -e "$(linux_path "$vst2_dll")" ] || fail "installing again put the VST2 DLL into the default folder too"
step "done"

[ $failures -eq 0 ] || { echo "$failures check(s) FAILED" >&2; exit 1; }
echo "the installer checks passed"
