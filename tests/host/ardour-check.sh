#!/usr/bin/env bash
# Runs ardour-check.lua in Ardour's headless session tool against the built plug-ins:
#   ardour-check.sh VST3_BUNDLE VST2_SO SCRIPT
# Everything happens in a temporary HOME with copies of the plug-ins in their own folders, which
# Ardour's own scanners index first (the session tool never scans).
set -euo pipefail
vst3=$1 vst2=$2 script=$3

# Ardour's session tool, and the folder that holds its libraries and its plug-in scanners: the
# launcher script names it (ARDOUR_DLL_PATH); where it does not, where distributions install it.
lua=""
for name in ardour9-lua ardour8-lua ardour7-lua ardour6-lua; do
    lua=$(command -v "$name" || true)
    [ -n "$lua" ] && break
done
if [ -z "$lua" ]; then
    echo "ardour check: Ardour's session tool (ardour7-lua or later) is not installed" >&2
    exit 1
fi
libdir=$(sed -n 's/^export ARDOUR_DLL_PATH=//p' "$lua" 2> /dev/null | head -n 1)
if [ ! -x "$libdir/ardour-vst3-scanner" ]; then
    scanner=$(find /usr/lib /usr/local/lib -maxdepth 3 -name ardour-vst3-scanner -type f 2> /dev/null | sort | tail -n 1)
    libdir=$(dirname "${scanner:-/nonexistent/x}")
fi
if [ ! -x "$libdir/ardour-vst3-scanner" ] || [ ! -x "$libdir/ardour-vst-scanner" ]; then
    echo "ardour check: cannot find Ardour's plug-in scanners (looked in ${libdir})" >&2
    exit 1
fi
echo "ardour: $lua, libraries in $libdir"

work=$(mktemp -d /tmp/qt2914-ardour.XXXXXX)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME" "$work/vst3" "$work/vst"
cp -R "$vst3" "$work/vst3/"
cp "$vst2" "$work/vst/"
# Ardour trusts a scan cache only when it is newer than the plug-in, at one-second resolution
find "$work/vst3" "$work/vst" -exec touch -d '1 minute ago' {} +
export VST3_PATH="$work/vst3" LXVST_PATH="$work/vst"
export QT2914_SESSION_DIR="$work/session"

LD_LIBRARY_PATH="$libdir" "$libdir/ardour-vst3-scanner" -f "$work/vst3/$(basename "$vst3")"
LD_LIBRARY_PATH="$libdir" "$libdir/ardour-vst-scanner" -f "$work/vst/$(basename "$vst2")"

out="$work/ardour.log"
status=0
timeout 240 "$lua" "$script" > "$out" 2>&1 || status=$?
grep -E "VST|FAILED|ARDOUR-CHECK|rror" "$out" || true
if [ $status -ne 0 ] || ! grep -q "ARDOUR-CHECK OK" "$out"; then
    echo "ardour check failed (status $status); full log:"
    cat "$out"
    exit 1
fi
