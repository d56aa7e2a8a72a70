#!/usr/bin/env bash
# Fresh Debian 12 machine -> installed plug-ins: installs the packages, builds the VST3 and the
# VST2-compatible plug-in in build/ and copies them into ~/.vst3 and ~/.vst (removing copies that
# earlier versions installed there under their old names); installs the factory presets and the
# user manual for all users under /opt/Velmor (the only step that needs root).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" --parallel "$(nproc)"
"$root/tools/install-plugins.sh" "$root/build"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO "$root/tools/install-content.sh" /opt
