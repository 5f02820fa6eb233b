#!/usr/bin/env bash
# Sets up the machine, builds the test configuration (warnings as errors, address and
# undefined-behaviour sanitizers) and runs every test: formatting check, unit, widget,
# keyring and server tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

build=build-test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLEDROVO_WERROR=ON -DLEDROVO_SANITIZE=ON
cmake --build "$build" --target format-check
cmake --build "$build" --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The secure-store tests talk to a real keyring: give the run its own session bus and a
# throw-away keyring, created and unlocked here (an empty password would make the daemon
# ask for confirmation on a display that CI does not have).
keyring_dir=$(mktemp -d)
trap 'rm -rf "$keyring_dir"' EXIT
dbus-run-session -- bash -c '
    eval "$(echo -n ledrovo-test-keyring | XDG_DATA_HOME='"$keyring_dir"' gnome-keyring-daemon --unlock --components=secrets)"
    ctest --test-dir '"$build"' --output-on-failure --parallel "$(nproc)" --timeout 600
'
