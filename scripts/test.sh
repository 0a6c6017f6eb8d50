#!/usr/bin/env bash
# Installs, builds the program, its tests and its benchmarks (so that a change that breaks a
# benchmark fails here too), and runs every test through ctest; the windows run offscreen.
# The suite then runs once more built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-sanitize/), where any fault fails the test that met it. The benchmarks are built, not
# run: running them is bench/'s own command (README).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh -DCELDO_BUILD_BENCH=ON
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$(nproc)"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCELDO_WERROR=ON \
  -DCELDO_SANITIZE=ON
cmake --build build-sanitize -j"$(nproc)"
# Leaks are not looked for: Qt keeps caches alive to the end of a process by design.
# alloc_dealloc_mismatch is off for libstdc++ 12's std::stable_sort, whose temporary buffer
# is taken with operator new and handed back with free.
ASAN_OPTIONS=detect_leaks=0:alloc_dealloc_mismatch=0:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
QT_QPA_PLATFORM=offscreen ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)"
