#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine (run as root),
# then fetches the Cairo font files into assets/fonts.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config lld
    qt6-base-dev libqt6opengl6-dev libxkbcommon-dev qt6-httpserver-dev qt6-translations-l10n
    qt6-svg-dev qcoro-qt6-dev qtkeychain-qt6-dev
    libsqlite3-dev sqlite3 libicu-dev nlohmann-json3-dev libxlsxwriter-dev libspdlog-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    g++-mingw-w64-x86-64
    xvfb xauth dbus dbus-x11 gnome-keyring libsecret-tools
    fonts-dejavu-core fonts-droid-fallback fonts-noto-color-emoji ca-certificates curl
    poppler-utils unzip
    desktop-file-utils appstream
)

missing=()
for package in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
command -v npm >/dev/null || { apt-get install -y -q --no-install-recommends npm; }

scripts/fetch-fonts.sh
