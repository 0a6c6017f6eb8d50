#!/usr/bin/env bash
# Installs, builds the program, its tests and its benchmarks (so that a change that breaks a
# benchmark fails here too), checks that every source file is in the house format, and runs
# every test through ctest; the windows run offscreen. Each fuzz target is then built with
# clang and run for 20 s (build-fuzz/), and the suite runs once more built with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/), where any fault fails the
# test that met it. The benchmarks are built, not run: running them is bench/'s own command
# (README).
set -euo pipefail
cd "$(dirname "$0")/.."
CELDO_EXTRA_PACKAGES="clang-format clang libclang-rt-14-dev" \
  ./scripts/setup.sh -DCELDO_BUILD_BENCH=ON

# The house format (.clang-format, read by Debian 12's clang-format 14): a file that differs
# from it fails here, with the lines named.
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 clang-format --dry-run -Werror

QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$(nproc)"

# The libFuzzer targets (fuzz/), each run for 20 s from its seed corpus fuzz/corpus/NAME. The
# inputs a run adds go to a temporary folder, so the corpus stays as it is; a crash, a leak or
# undefined behaviour fails here, with the run's output shown and its input kept in
# build-fuzz/ (crash-*, leak-*).
CXX=clang++ cmake -S . -B build-fuzz -DCELDO_WERROR=ON -DCELDO_FUZZ=ON -DCELDO_BUILD_TESTS=OFF
fuzz_names=()
for corpus in fuzz/corpus/*/; do
  fuzz_names+=("$(basename "$corpus")")
done
cmake --build build-fuzz -j"$(nproc)" --target "${fuzz_names[@]/#/fuzz_}"
fuzz_found=$(mktemp -d)
trap 'rm -rf "$fuzz_found"' EXIT
for name in "${fuzz_names[@]}"; do
  mkdir "$fuzz_found/$name"
  if ! "build-fuzz/fuzz_$name" -max_total_time=20 -artifact_prefix=build-fuzz/ \
      "$fuzz_found/$name" "fuzz/corpus/$name" >"build-fuzz/fuzz_$name.log" 2>&1; then
    cat "build-fuzz/fuzz_$name.log"
    echo "fuzz_$name failed" >&2
    exit 1
  fi
  echo "fuzz_$name: $(grep '^Done ' "build-fuzz/fuzz_$name.log")"
done

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCELDO_WERROR=ON \
  -DCELDO_SANITIZE=ON
cmake --build build-sanitize -j"$(nproc)"
# Leaks are not looked for: Qt keeps caches alive to the end of a process by design.
# alloc_dealloc_mismatch is off for libstdc++ 12's std::stable_sort, whose temporary buffer
# is taken with operator new and handed back with free.
ASAN_OPTIONS=detect_leaks=0:alloc_dealloc_mismatch=0:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
QT_QPA_PLATFORM=offscreen ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)"
