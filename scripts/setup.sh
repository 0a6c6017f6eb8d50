#!/usr/bin/env bash
# Installs what the build needs (Debian packages only) and builds the program and its tests
# into build/. Safe to run again: packages already present are not asked for.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
          libxcb1-dev libgtest-dev libgmock-dev libbenchmark-dev
          fonts-noto-cjk qt6-translations-l10n
          desktop-file-utils appstream xvfb xauth xdotool file)
# Packages a caller needs beyond the build's own, separated by blanks (scripts/test.sh's).
read -ra extra_packages <<<"${CELDO_EXTRA_PACKAGES:-}"
packages+=("${extra_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCELDO_WERROR=ON "$@"
cmake --build build -j"$(nproc)"
