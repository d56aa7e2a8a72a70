#!/usr/bin/env bash
# Runs every test: the release tree (unit, plug-in binaries in our test host and in Ardour, real
# windows under Xvfb), the Windows tree (its binaries under wine), then the sanitizer trees, with a
# bounded fuzzing run in the address-sanitizer tree. QT2914_JOBS sets how many compilers and tests
# run at once (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${QT2914_JOBS:-$(nproc)}
# Tests never touch the real home folder.
export HOME=$(mktemp -d /tmp/qt2914-home.XXXXXX)
trap 'rm -rf "$HOME"' EXIT
status=0
failed=()
# Every test runs with DISPLAY naming a display that does not exist (reserved by its lock file):
# JUCE falls back to ":0" when DISPLAY is empty, which would attach headless tests to an Xvfb that
# a GUI test running in parallel starts and stops. GUI tests set their own DISPLAY.
ctest() { "$root/tools/without-display.sh" command ctest "$@"; }
# runs ctest on a tree and notes what failed, so that the end of the log names every failure
check() { # tree, ctest options...
    local dir="$root/$1"; shift
    ctest --no-tests=error --test-dir "$dir" --output-on-failure "$@" && return 0
    status=1
    local log="$dir/Testing/Temporary/LastTestsFailed.log"
    if [ -s "$log" ]; then
        while read -r line; do failed+=("$(basename "$dir"): ${line#*:}"); done < "$log"
    else
        failed+=("$(basename "$dir"): ctest $*")
    fi
}

tree() { # name, cmake options...
    local dir="$root/$1"; shift
    cmake -S "$root" -B "$dir" -G Ninja "$@" > "$dir.configure.log" 2>&1 \
        || { cat "$dir.configure.log"; return 1; }
    cmake --build "$dir" --parallel "$jobs"
}

echo "== release tree"
tree build -DCMAKE_BUILD_TYPE=Release
# unit, host and DAW tests: no retries, a flaky one fails
check build --parallel "$jobs" -LE 'fuzz|gui|artwork|manual'
# the committed pictures are what tools/artgen draws, the committed manual what its source renders
check build --parallel "$jobs" -L 'artwork|manual'
# real windows under Xvfb depend on timing on a busy machine: one retry before a failure counts
check build --parallel "$jobs" -L gui --repeat until-pass:2

echo "== Windows: mingw-w64 cross build, its host checks under wine, compared with the release tree"
QT2914_JOBS=$jobs "$root/tools/build-windows.sh" --tests
check build-win --parallel "$jobs" -L wine

echo "== address + undefined-behaviour sanitizers, and a bounded fuzzing run (clang, libFuzzer)"
# (with the plug-ins, so that crafted host state goes through the sanitized VST3 wrapper)
tree build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQT2914_BUILD_PLUGIN=ON -DQT2914_LTO=OFF \
    -DQT2914_BUILD_BENCH=OFF -DQT2914_SANITIZE=address,undefined -DQT2914_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
check build-asan --parallel "$jobs" -L asan
check build-asan --parallel "$jobs" -L fuzz
unset ASAN_OPTIONS UBSAN_OPTIONS

echo "== thread sanitizer"
tree build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQT2914_BUILD_PLUGIN=OFF \
    -DQT2914_BUILD_BENCH=OFF -DQT2914_SANITIZE=thread
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
check build-tsan --parallel "$jobs" -L tsan
unset TSAN_OPTIONS

if [ $status -eq 0 ]; then
    echo "all test trees passed"
else
    echo "some tests FAILED:"
    printf '    %s\n' "${failed[@]}"
fi
exit $status
