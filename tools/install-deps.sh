#!/usr/bin/env bash
# Installs every Debian package that building, testing and running RssScroda
# needs. Safe to run again: when everything is present it does nothing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-qpa-plugins libgl-dev
    libsndfile1-dev libxcb1-dev
    libcurl4-openssl-dev libxml2-dev
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
    clang libclang-rt-14-dev
    xvfb xauth fonts-ipafont-gothic
    # Every character a feed may send: colour emoji, and the JIS X 0213 kanji
    # that the IPA faces lack, reached through font fallback.
    fonts-noto-color-emoji fonts-noto-cjk
    python3-feedparser
    # The C feed library the parsing benchmark is compared with.
    libmrss0-dev
    # The package test's validators and tracer (dpkg-shlibdeps, for "make
    # package", comes with build-essential's dpkg-dev).
    appstream desktop-file-utils strace
    # CPack reads the built binaries with it to find their libraries.
    file
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "Run as root or install sudo." >&2; exit 1; }
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
