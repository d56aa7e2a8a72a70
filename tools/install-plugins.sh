#!/usr/bin/env bash
# Copies the built plug-ins from a build tree into the user's plug-in folders.
set -euo pipefail
build=${1:?usage: install-plugins.sh BUILD_DIR}
art="$build/plugin/SonovraQT2914_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.vst"
rm -rf "$HOME/.vst3/Sonovra QT2914.vst3"
cp -R "$art/VST3/Sonovra QT2914.vst3" "$HOME/.vst3/"
cp "$art/VST/libSonovra QT2914.so" "$HOME/.vst/"
echo "installed: $HOME/.vst3/Sonovra QT2914.vst3, $HOME/.vst/libSonovra QT2914.so"
