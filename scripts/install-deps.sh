#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing.
# Does nothing when all are present. Usage: scripts/install-deps.sh [--test]
set -euo pipefail

packages=(cmake g++ pkg-config libicu-dev qt6-base-dev qt6-translations-l10n fonts-noto-cjk
          libgtest-dev)
if [[ "${1:-}" == "--test" ]]; then
    # The window's tests run offscreen; the sanitizer and fuzz builds use clang.
    packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
