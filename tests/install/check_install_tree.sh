#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh folder and checks what a desktop finds there.
# Usage: check_install_tree.sh BUILD_DIR PREFIX files|validate
#   files     every file that the install rules promise is there, and nothing is empty
#   validate  the desktop entry, the AppStream metainfo and the manual pages (English and
#             Japanese) pass their validators; exit 77 (skipped) when a validator is not installed
set -euo pipefail
build=$1 prefix=$2 check=$3

if [[ $check == validate ]]; then
    for tool in desktop-file-validate appstreamcli man; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIPPED: $tool is not installed (scripts/install-deps.sh --test installs it)"
            exit 77
        fi
    done
fi

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
cd "$prefix"

case $check in
files)
    expected=(bin/quillane bin/quillane-cli
              share/applications/quillane.desktop share/metainfo/org.quillane.Quillane.metainfo.xml
              share/icons/hicolor/scalable/apps/quillane.svg
              share/man/man1/quillane.1.gz share/man/man1/quillane-cli.1.gz
              share/man/ja/man1/quillane.1.gz share/man/ja/man1/quillane-cli.1.gz
              share/doc/quillane/README.md share/doc/quillane/copyright share/doc/quillane/changelog.gz
              share/doc/quillane/docs/screenshot.png)
    for size in 16 22 24 32 48 64 128 256; do
        expected+=(share/icons/hicolor/${size}x${size}/apps/quillane.png)
    done
    failed=0
    for file in "${expected[@]}"; do
        if [[ ! -s $file ]]; then
            echo "missing or empty: $file"
            failed=1
        fi
    done
    for program in bin/quillane bin/quillane-cli; do
        [[ -x $program ]] || { echo "not executable: $program"; failed=1; }
    done
    exit "$failed"
    ;;
validate)
    desktop-file-validate share/applications/quillane.desktop
    appstreamcli validate --no-net share/metainfo/*.metainfo.xml
    # man prints every roff warning on stderr; a page is clean when it prints none. man sets a page
    # in Japanese (breaking lines between any two characters) by its folder, ja/.
    for page in share/man/man1/*.1.gz share/man/ja/man1/*.1.gz; do
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
        if [[ -n $warnings ]]; then
            echo "$page: $warnings"
            exit 1
        fi
    done
    ;;
*)
    echo "usage: $0 BUILD_DIR PREFIX files|validate" >&2
    exit 2
    ;;
esac
