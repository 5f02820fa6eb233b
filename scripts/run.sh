#!/usr/bin/env bash
# Sets up the machine, builds the program and starts it beside the cloud-server stand-in
# on 127.0.0.1, so that a new user can register and work. Without a display it starts a
# virtual one (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

build=build
port=${LEDROVO_SERVER_PORT:-8080}
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-30G}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEDROVO_USE_CCACHE=ON \
    -DLEDROVO_BUILD_CLOUD_SERVER=ON -DLEDROVO_API_BASE_URL="http://127.0.0.1:$port"
cmake --build "$build" --parallel "$(nproc)"

# Whether something listens on the port of 127.0.0.1.
port_taken() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# Whether what listens there is a stand-in of this program: it refuses a request without a sign-in in its own words.
standin_answers() {
    local reply
    reply=$(
        exec 3<>"/dev/tcp/127.0.0.1/$1" || exit 1
        printf 'GET /api/v1/accounts HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' >&3
        timeout 3 cat <&3
    ) 2>/dev/null
    [[ $reply == *'Not authenticated'* ]]
}

# One stand-in per machine and port: a second run (a second installation, with a HOME of its own) finds the first
# run's stand-in on the port and uses it, as two shops' computers share one server; it lives as long as the
# window of the run that started it.
server_pid=
if port_taken "$port"; then
    if ! standin_answers "$port"; then
        echo "Port $port of 127.0.0.1 is taken by another program: stop it, or choose a free port with" \
            "LEDROVO_SERVER_PORT." >&2
        exit 1
    fi
    echo "The stand-in of another run already listens on 127.0.0.1:$port: this run uses it, and the accounts" \
        "registered there. Closing that run's window stops it; this one then works offline until a stand-in" \
        "listens again." >&2
elif [[ -x "$build/tools/cloud-server/ledrovo-cloud-server" ]]; then
    data_dir=${XDG_DATA_HOME:-$HOME/.local/share}/ledrovo-cloud-server
    mkdir -p "$data_dir"
    "$build/tools/cloud-server/ledrovo-cloud-server" --host 127.0.0.1 --port "$port" --database "$data_dir/server.db" &
    server_pid=$!
    trap '[[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null || true' EXIT
    # The program starts once the stand-in listens, so that its first sign-in finds it.
    for _ in $(seq 100); do
        port_taken "$port" && break
        if ! kill -0 "$server_pid" 2>/dev/null; then
            echo "The stand-in could not start on 127.0.0.1:$port (see above)." >&2
            exit 1
        fi
        sleep 0.1
    done
fi

program="$build/ledrovo"
[[ -x "$program" ]] || program="$build/src/host/ledrovo"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    exec_prefix=(xvfb-run -a -s "-screen 0 1600x900x24")
else
    exec_prefix=()
fi
if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]]; then
    # No session bus (a bare console or a container): start one with a keyring of the
    # program's own, so that the sign-in tokens can be kept in the secure store.
    # Its password is random, made on first use and kept in a file only the user can read, so a copy of the
    # keyring file alone does not open. A keyring left by an older start under the fixed password "ledrovo" is
    # removed first: it holds nothing but sign-in tokens, and signing in once more makes new ones.
    keyring_dir=${XDG_DATA_HOME:-$HOME/.local/share}/ledrovo-keyring
    password_file=${XDG_CONFIG_HOME:-$HOME/.config}/ledrovo/keyring-password
    if [[ -z "${LEDROVO_KEYRING_PASSWORD:-}" && ! -e "$password_file" && -d "$keyring_dir/keyrings" ]]; then
        echo "The keyring kept under a fixed password is replaced; please sign in again." >&2
        rm -rf "$keyring_dir/keyrings"
    fi
    if [[ -z "${LEDROVO_KEYRING_PASSWORD:-}" ]]; then
        LEDROVO_KEYRING_PASSWORD=$(scripts/keyring-password.sh "$password_file")
    fi
    export LEDROVO_KEYRING_PASSWORD
    (umask 077 && mkdir -p "$keyring_dir")
    "${exec_prefix[@]}" dbus-run-session -- bash -c 'eval "$(echo -n "$LEDROVO_KEYRING_PASSWORD" | XDG_DATA_HOME="$1" gnome-keyring-daemon --unlock --components=secrets)"; unset LEDROVO_KEYRING_PASSWORD; shift; exec "$@"' _ "$keyring_dir" "$program" "$@"
else
    "${exec_prefix[@]}" "$program" "$@"
fi
