#!/usr/bin/env bash
# Installs the two open-source peer plug-ins that qt2914_bench measures side by side with our
# models (a circuit-modelled wah and an envelope filter, both LV2), and the LV2 host library pieces
# JUCE's LV2 hosting needs at run time. Only for the benchmark: the plug-in's own install and CI
# never need them.
set -euo pipefail
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends guitarix-lv2 calf-plugins
