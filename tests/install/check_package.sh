#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package into a fresh folder and checks it with Debian's own tools: lintian
# finds no error and no warning (the maintainer's missing address aside), and hardening-check
# finds every protection in both programs. Exit 77 (skipped) when a tool is not installed.
# Usage: check_package.sh BUILD_DIR FOLDER CXX_COMPILER
set -euo pipefail
build=$1 folder=$2 compiler=$3

for tool in lintian hardening-check; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/install-deps.sh --test installs it)"
        exit 77
    fi
done

rm -rf "$folder"
mkdir -p "$folder"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$folder" >/dev/null
package=$(echo "$folder"/quillane_*.deb)

# The project has no address of its own yet, so the Maintainer field names no one to write to.
lintian --fail-on error,warning --suppress-tags malformed-contact --display-info "$package"

# A program is marked as built with control-flow protection only when every object linked into it
# is. Debian 12's C start files are not, so no program linked there is (not even /bin/ls): the
# check asks for that mark only where the start files carry it.
options=()
if ! readelf --notes "$("$compiler" -print-file-name=Scrt1.o)" | grep -q 'IBT, SHSTK'; then
    options+=(--nocfprotection)
fi
dpkg-deb --extract "$package" "$folder/contents"
hardening-check "${options[@]}" "$folder/contents/usr/bin/quillane" "$folder/contents/usr/bin/quillane-cli"
