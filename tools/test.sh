#!/usr/bin/env bash
# Runs every test: the release tree (unit, plug-in binaries in our test host and in Ardour, real
# windows under Xvfb), the Windows tree (its binaries under wine), then the sanitizer trees, with a
# bounded fuzzing run in the address-sanitizer tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
# Tests never touch the real home folder.
export HOME=$(mktemp -d /tmp/qt2914-home.XXXXXX)
trap 'rm -rf "$HOME"' EXIT
status=0
# Every test runs with DISPLAY naming a display that does not exist (reserved by its lock file):
# JUCE falls back to ":0" when DISPLAY is empty, which would attach headless tests to an Xvfb that
# a GUI test running in parallel starts and stops. GUI tests set their own DISPLAY.
ctest() { "$root/tools/without-display.sh" command ctest "$@"; }

tree() { # name, cmake options...
    local dir="$root/$1"; shift
    cmake -S "$root" -B "$dir" -G Ninja "$@" > "$dir.configure.log" 2>&1 \
        || { cat "$dir.configure.log"; return 1; }
    cmake --build "$dir" --parallel "$jobs"
}

echo "== release tree"
tree build -DCMAKE_BUILD_TYPE=Release
# unit, host and DAW tests: no retries, a flaky one fails
ctest --no-tests=error --test-dir "$root/build" --output-on-failure --parallel "$jobs" -LE 'fuzz|gui|artwork' \
    || status=1
# the committed pictures are what tools/artgen draws
ctest --no-tests=error --test-dir "$root/build" --output-on-failure -L artwork || status=1
# real windows under Xvfb depend on timing on a busy machine: one retry before a failure counts
ctest --no-tests=error --test-dir "$root/build" --output-on-failure -L gui --repeat until-pass:2 || status=1

echo "== Windows: mingw-w64 cross build, its host checks under wine, compared with the release tree"
QT2914_JOBS=$jobs "$root/tools/build-windows.sh" --tests
ctest --no-tests=error --test-dir "$root/build-win" --output-on-failure --parallel "$jobs" -L wine || status=1

echo "== address + undefined-behaviour sanitizers, and a bounded fuzzing run (clang, libFuzzer)"
tree build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQT2914_BUILD_PLUGIN=OFF \
    -DQT2914_BUILD_BENCH=OFF -DQT2914_SANITIZE=address,undefined -DQT2914_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --no-tests=error --test-dir "$root/build-asan" --output-on-failure --parallel "$jobs" -L asan || status=1
ctest --no-tests=error --test-dir "$root/build-asan" --output-on-failure -L fuzz || status=1
unset ASAN_OPTIONS UBSAN_OPTIONS

echo "== thread sanitizer"
tree build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQT2914_BUILD_PLUGIN=OFF \
    -DQT2914_BUILD_BENCH=OFF -DQT2914_SANITIZE=thread
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --no-tests=error --test-dir "$root/build-tsan" --output-on-failure --parallel "$jobs" -L tsan || status=1

[ $status -eq 0 ] && echo "all test trees passed" || echo "some tests FAILED"
exit $status
