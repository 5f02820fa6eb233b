#!/usr/bin/env bash
# Sets up the machine and runs every test in one build, the test configuration (warnings as errors, address and
# undefined-behaviour sanitizers), in two lanes:
#   1. the formatting check, then the quick lane: the unit-test executables of the lower layers are built and run
#      first, so that a failing case shows before the screens and the rest are compiled;
#   2. the rest of the build, and every other test, with the keyring, server, benchmark smoke and install tests.
# One build for both lanes: a second configuration would compile every file twice, which a machine with two
# cores and a cold compiler cache cannot afford.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

# One cache for every clone of the repository, wherever it lies: paths under the clone are hashed relative to it,
# and the build folder's own path is left out.
export CCACHE_BASEDIR=$PWD
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-30G}
jobs=$(nproc)
common=(-G Ninja -DLEDROVO_WERROR=ON -DLEDROVO_USE_CCACHE=ON -DLEDROVO_BUILD_TESTS=ON -DLEDROVO_BUILD_CLOUD_SERVER=ON)

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The secure-store tests talk to a real keyring: each run gets its own session bus and a throw-away keyring,
# created and unlocked here (an empty password would make the daemon ask for confirmation on a display that CI
# does not have).
keyring_dir=$(mktemp -d)
trap 'rm -rf "$keyring_dir"' EXIT
run_tests() {
    if ! dbus-run-session -- bash -c '
        eval "$(echo -n ledrovo-test-keyring | XDG_DATA_HOME="$0" gnome-keyring-daemon --unlock --components=secrets)"
        exec ctest --output-on-failure --timeout 600 "$@"
    ' "$keyring_dir" "$@"; then
        show_failed_cases
        return 1
    fi
}
# The failing cases and their messages, repeated last: a log read from its end shows them beside the summary.
show_failed_cases() {
    local log=$build/Testing/Temporary/LastTest.log
    [[ -f $log ]] || return 0
    echo "== failed cases:"
    grep -a -h -A8 -E ': Failure$|^\[  FAILED  \]|ERROR: AddressSanitizer|runtime error:' "$log" | cut -c1-300 | head -80
}
lane_started=$SECONDS
step_took() { echo "== $1 took $((SECONDS - lane_started)) s"; lane_started=$SECONDS; }

build=build-test
cmake -S . -B "$build" "${common[@]}" -DCMAKE_BUILD_TYPE=Debug -DLEDROVO_SANITIZE=ON -DLEDROVO_BUILD_BENCHMARKS=ON
cmake --build "$build" --target format-check
cmake --build "$build" --target quick-tests --parallel "$jobs"
step_took "quick lane build"

# The rest of the build goes on while the quick lane's tests run, at the lowest priority: those tests mostly wait
# (on the stand-in, on timers), and the compiler takes the cores they leave idle without slowing them. Its output
# is kept aside and shown once the quick lane has passed; a failing quick case stops it and ends the run.
rest_log=$build/rest-of-build.log
setsid nice -n 19 cmake --build "$build" --parallel "$jobs" >"$rest_log" 2>&1 &
rest_of_build=$!
stop_rest_of_build() {
    [[ -n $rest_of_build ]] || return 0
    kill -TERM -- "-$rest_of_build" 2>/dev/null || true
    wait "$rest_of_build" 2>/dev/null || true
}
trap 'stop_rest_of_build; rm -rf "$keyring_dir"' EXIT
run_tests --test-dir "$build" --label-regex quick --parallel "$jobs"
step_took "quick lane tests (the rest of the build beside them)"

build_status=0
wait "$rest_of_build" || build_status=$?
rest_of_build=
if ((build_status != 0)); then
    cat "$rest_log"
    exit "$build_status"
fi
tail -n 1 "$rest_log"
step_took "the rest of the build, after the quick lane's tests"
run_tests --test-dir "$build" --label-exclude quick --parallel "$jobs"
step_took "other tests"
