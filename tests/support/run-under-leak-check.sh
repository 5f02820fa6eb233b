#!/usr/bin/env bash
# Runs one test program built with the leak checker. The checker stops every thread at exit to look for leaks; now
# and then its own tracer crashes while doing so ("LeakSanitizer has encountered a fatal error"), which says nothing
# about the program. Such a run is repeated once; a leak report, a failed case or any other failure stands as it is.
set -uo pipefail
output=$(mktemp)
trap 'rm -f "$output"' EXIT
for attempt in 1 2; do
    "$@" 2>&1 | tee "$output"
    status=${PIPESTATUS[0]}
    if [[ $status -eq 0 ]] || ! grep -q "LeakSanitizer has encountered a fatal error" "$output" ||
        grep -q "ERROR: LeakSanitizer: detected memory leaks" "$output" || [[ $attempt -eq 2 ]]; then
        exit "$status"
    fi
    echo "== the leak checker's tracer crashed at exit; running the program once more"
done
