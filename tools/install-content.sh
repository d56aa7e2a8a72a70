#!/usr/bin/env bash
# Installs the factory presets and the user manual where the plug-in looks for them: under the
# common application data folder (what JUCE's commonApplicationDataDirectory is: /opt on Linux,
# C:\ProgramData on Windows).
#
#   tools/install-content.sh [COMMON_DATA_FOLDER]     (default /opt; writing there needs root)
#
# The factory folder of this version is replaced as a whole, so presets dropped from the set
# disappear; other versions' folders ("All") and the users' own presets are not touched. Each
# user's first plug-in window copies the set into their Documents folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
common=${1:-/opt}

set_folder="$common/Velmor/Default Presets/SonovraQT2914/Ver.1.0.0"
manual_folder="$common/Velmor/User Manuals"
manual="$root/docs/manual/SonovraQT2914 Manual.pdf"

[ -d "$root/presets/factory" ] || { echo "install-content: no presets/factory" >&2; exit 1; }
[ -f "$manual" ] || { echo "install-content: no $manual" >&2; exit 1; }

# a fresh copy beside the old one, then swapped in, so the folder is never half-written
mkdir -p "$(dirname "$set_folder")" "$manual_folder"
staging=$(mktemp -d "$(dirname "$set_folder")/.Ver.1.0.0.XXXXXX")
cp -R "$root/presets/factory/." "$staging/"
chmod -R a+rX,go-w "$staging"
rm -rf "$set_folder"
mv "$staging" "$set_folder"

install -m 0644 "$manual" "$manual_folder/SonovraQT2914 Manual.pdf"
chmod a+rx "$common/Velmor" "$common/Velmor/Default Presets" "$common/Velmor/Default Presets/SonovraQT2914" \
    "$manual_folder"

echo "installed: $set_folder ($(find "$set_folder" -name '*.vqtp' | wc -l) presets)"
echo "installed: $manual_folder/SonovraQT2914 Manual.pdf"
