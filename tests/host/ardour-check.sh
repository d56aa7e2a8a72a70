#!/usr/bin/env bash
# Runs ardour-check.lua in Ardour's headless session tool against the built plug-ins:
#   ardour-check.sh VST3_BUNDLE VST2_SO SCRIPT
# Everything happens in a temporary HOME with copies of the plug-ins in their own folders, which
# Ardour's own scanners index first (the session tool never scans).
set -euo pipefail
vst3=$1 vst2=$2 script=$3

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

LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f "$work/vst3/$(basename "$vst3")"
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst-scanner -f "$work/vst/$(basename "$vst2")"

out="$work/ardour.log"
status=0
timeout 240 ardour7-lua "$script" > "$out" 2>&1 || status=$?
grep -E "VST|FAILED|ARDOUR-CHECK|rror" "$out" || true
if [ $status -ne 0 ] || ! grep -q "ARDOUR-CHECK OK" "$out"; then
    echo "ardour check failed (status $status); full log:"
    cat "$out"
    exit 1
fi
