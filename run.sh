#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds in Release and starts the tool.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec build/ui/quillane
fi
echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot start." >&2
echo "The command line needs none: build/cli/quillane-cli --help" >&2
exec build/cli/quillane-cli --help
