#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the tool.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
exec build/cli/quillane-cli --help
