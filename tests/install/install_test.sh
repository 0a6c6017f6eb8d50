#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves that prefix elsewhere, and checks that
# everything lies in its usual place and that the moved program starts on the sample and
# finds its help document.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT

cmake --install "$build" --prefix "$top/first" >/dev/null
# A prefix that is not the configured one, with a blank in its name.
mv "$top/first" "$top/moved prefix"
p="$top/moved prefix"

for f in bin/celdo share/celdo/CELDO.HLP share/celdo/sample.csv \
         share/applications/local.celdo.Celdo.desktop \
         share/metainfo/local.celdo.Celdo.metainfo.xml \
         share/icons/hicolor/scalable/apps/celdo.svg \
         share/icons/hicolor/48x48/apps/celdo.png \
         share/man/man1/celdo.1.gz share/man/ja/man1/celdo.1.gz \
         share/doc/celdo/copyright share/doc/celdo/changelog.gz; do
  [ -f "$p/$f" ] || { echo "missing after install: $f"; exit 1; }
done
[ -x "$p/bin/celdo" ] || { echo "bin/celdo is not executable"; exit 1; }
gzip -t "$p/share/man/man1/celdo.1.gz" "$p/share/man/ja/man1/celdo.1.gz" "$p/share/doc/celdo/changelog.gz"
file -b "$p/share/icons/hicolor/48x48/apps/celdo.png" | grep -q '48 x 48' \
  || { echo "the 48 px icon is not 48 x 48"; exit 1; }

# Offscreen: the program must still be running (its window up) after a few seconds.
rc=0
QT_QPA_PLATFORM=offscreen timeout 5 "$p/bin/celdo" "$p/share/celdo/sample.csv" || rc=$?
[ "$rc" -eq 124 ] || { echo "the installed program ended by itself (status $rc)"; exit 1; }

# On a real X server: the main window names the sample, and the help command opens the help
# window (not the warning that the help document is missing).
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$here/help_check.sh" "$p"
else
  echo "xvfb-run or xdotool missing: help window not checked"
fi
echo "install test passed"
