#!/usr/bin/env bash
# Prints the password of the program's own keyring, kept in the file given as the only argument. On first use it
# makes a random one and writes it to that file, readable and writable by the user alone; later uses read it back,
# so the keyring made with it opens again. A file that is not the user's alone is refused rather than used.
set -euo pipefail
file=${1:?usage: keyring-password.sh <password file>}

if [[ ! -e "$file" ]]; then
    mkdir -p "$(dirname "$file")"
    chmod 700 "$(dirname "$file")" 2>/dev/null || true
    # The umask makes the file 600 from its first byte; noclobber keeps a file another start made meanwhile.
    password=$(head -c 32 /dev/urandom | base64 | tr -d '\n/+=')
    (umask 077 && set -o noclobber && printf '%s\n' "$password" >"$file") 2>/dev/null || true
fi

mode=$(stat -c '%a' "$file")
owner=$(stat -c '%u' "$file")
if [[ "$owner" != "$(id -u)" || "$mode" != "600" ]]; then
    echo "keyring-password.sh: $file must belong to you with mode 600 (it has mode $mode)" >&2
    exit 1
fi
password=$(head -n 1 "$file")
if [[ -z "$password" ]]; then
    echo "keyring-password.sh: $file holds no password" >&2
    exit 1
fi
printf '%s' "$password"
