#!/usr/bin/env bash
# Installs, builds and runs every test through ctest; the windows run offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$(nproc)"
