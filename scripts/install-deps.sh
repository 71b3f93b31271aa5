#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing need, when any is missing, with
# apt-get: directly as root, otherwise through sudo. Where neither is possible it names the missing
# packages and stops. Does nothing when all are present.
# Usage: scripts/install-deps.sh [--test] [--bench]
#   --test   also what the tests need: clang for the sanitizer and fuzz builds, Google Benchmark
#            and the diff library that a benchmark measures against (the benchmarks are built, not
#            run), the validators of the desktop and metainfo files, what `cpack -G DEB` needs
#            to find the package's dependencies, Debian's checkers of a package (lintian,
#            hardening-check from devscripts), strace and python3 for the loops that make each file
#            call fail in turn, gettext's tools that write the PO files the import is tested on,
#            and the tools that read what `export` writes (gettext, Translate Toolkit, xmllint)
#   --bench  also what measuring needs: Google Benchmark, the diff library, hyperfine, python3 for
#            bench/make_tables.py
set -euo pipefail

packages=(cmake make g++ pkg-config libicu-dev libgettextpo-dev libxml2-dev qt6-base-dev libxcb1-dev
          qt6-translations-l10n fonts-noto-cjk libgtest-dev librsvg2-bin)
for option in "$@"; do
    case $option in
        --test) packages+=(clang-14 clang-format libclang-rt-14-dev libbenchmark-dev libdtl-dev desktop-file-utils
                       appstream man-db dpkg-dev file lintian devscripts strace python3 gettext translate-toolkit
                       libxml2-utils) ;;
        --bench) packages+=(libbenchmark-dev libdtl-dev hyperfine python3) ;;
        *) echo "usage: $0 [--test] [--bench]" >&2; exit 2 ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null || ! sudo -v; then
        echo "These Debian packages are missing, and installing them needs root:" >&2
        echo "    apt-get install ${missing[*]}" >&2
        echo "Run that as root (or this script through sudo), then start again." >&2
        exit 1
    fi
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
