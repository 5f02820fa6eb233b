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
# The secure-store tests talk to a real keyring: give the run its own session bus and an
# unlocked keyring with an empty password.
exec dbus-run-session -- bash -c '
    echo -n "" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    ctest --test-dir '"$build"' --output-on-failure --parallel "$(nproc)" --timeout 600
'
