#!/usr/bin/env bash
# Copies the built plug-ins from a build tree into the user's plug-in folders.
set -euo pipefail
build=${1:?usage: install-plugins.sh BUILD_DIR}
art="$build/plugin/SonovraQT2914_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.vst"
# Earlier builds named the files after the product name with its blank (and the VST2 file with a
# "lib" prefix). A host that found both copies would list the plug-in twice under one class id.
rm -rf "$HOME/.vst3/Sonovra QT2914.vst3" "$HOME/.vst/libSonovra QT2914.so"
rm -rf "$HOME/.vst3/SonovraQT2914.vst3"
cp -R "$art/VST3/SonovraQT2914.vst3" "$HOME/.vst3/"
cp "$art/VST/SonovraQT2914.so" "$HOME/.vst/"
echo "installed: $HOME/.vst3/SonovraQT2914.vst3, $HOME/.vst/SonovraQT2914.so"
