#!/usr/bin/env bash
# Installs, builds the program, its tests and its benchmarks (so that a change that breaks a
# benchmark fails here too), and runs every test through ctest; the windows run offscreen.
# The benchmarks are built, not run: running them is bench/'s own command (README).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh -DCELDO_BUILD_BENCH=ON
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$(nproc)"
