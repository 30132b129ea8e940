#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" xvfb xauth xdotool xclip

build() { # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" --log-level=WARNING "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)" >"$dir/build.log" 2>&1 ||
    { tail -50 "$dir/build.log"; exit 1; }
}

build build -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build --output-on-failure -j"$(nproc)"
