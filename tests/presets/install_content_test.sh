#!/usr/bin/env bash
# tools/install-content.sh into a scratch common-data folder (never /opt): the set and the manual
# land where the plug-in looks, byte for byte; a second install replaces the set as a whole but
# leaves other sets alone.
set -euo pipefail
src=${1:?usage: install_content_test.sh SOURCE_DIR}
common=$(mktemp -d /tmp/qt2914-common.XXXXXX)
trap 'rm -rf "$common"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

set_folder="$common/Velmor/Default Presets/SonovraQT2914/Ver.1.0.0"
fallback="$common/Velmor/Default Presets/SonovraQT2914/All"
manual="$common/Velmor/User Manuals/SonovraQT2914 Manual.pdf"

"$src/tools/install-content.sh" "$common" > /dev/null
diff -r "$src/presets/factory" "$set_folder" || fail "the installed set differs from presets/factory"
cmp "$src/docs/manual/SonovraQT2914 Manual.pdf" "$manual" || fail "the installed manual differs"
[ -z "$(find "$common" -name '.Ver.1.0.0.*')" ] || fail "a staging folder was left behind"

# an old preset in the set goes away, another set and its files stay
mkdir -p "$fallback"
echo keep > "$fallback/Mine.vqtp"
echo stale > "$set_folder/Dropped From The Set.vqtp"
"$src/tools/install-content.sh" "$common" > /dev/null
[ ! -e "$set_folder/Dropped From The Set.vqtp" ] || fail "a preset dropped from the set stayed"
diff -r "$src/presets/factory" "$set_folder" || fail "the reinstalled set differs"
[ "$(cat "$fallback/Mine.vqtp")" = keep ] || fail "another set was touched"

# every user can read what root installed
[ -z "$(find "$common/Velmor" ! -perm -a+r)" ] || fail "something is not readable by all users"
echo "install-content: set and manual in place"
