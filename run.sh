#!/usr/bin/env bash
# Installs what is missing, builds the window, pinyincode and the rest of
# what `cmake --install build` installs (the libraries, the Python module,
# the SQLite extension), and opens the window. No test or benchmark is
# built, so the first start stays short; test.sh builds everything in the
# same tree.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" xvfb xauth

cmake -S . -B build --log-level=WARNING -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target installable >build.log 2>&1 ||
  { tail -50 build.log; exit 1; }
rm -f build.log

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to open the window on. scripts/screenshot.sh shows it in a picture;"
  echo "xvfb-run ./run.sh starts it on an invisible display (a smoke check; Ctrl+C ends it)."
  exit 1
fi
exec build/app/qorvane-pinyin
