#!/usr/bin/env bash
# Installs what is missing, builds the designer and starts it on the shipped data.
# Arguments are passed to the program (design files to open, or --print ... for a batch run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-app -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARA_TESTS=OFF >/dev/null
cmake --build build-app --target tessara -j"$(nproc)"
exec build-app/bin/tessara "$@"
