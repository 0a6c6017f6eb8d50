#!/usr/bin/env bash
# Installs, builds and starts Celdo on the file named, or on the bundled sample.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh >&2
if [ $# -eq 0 ]; then
  exec ./build/celdo "$PWD/data/sample.csv"
fi
exec ./build/celdo "$@"
