#!/usr/bin/env bash
# Builds in a fresh folder only the targets that run.sh builds, installs that
# into a temporary prefix and codes with what was installed: after ./run.sh a
# plain `cmake --install build --prefix DIR` must find every file it copies.
#   RunInstallTest.sh SOURCE_DIR PYTHON PYTHON_INSTALL_DIR
set -euo pipefail
source=$1 python=$2 python_dir=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

targets=$(sed -n 's/^cmake --build build .*--target \([^>]*\) >.*/\1/p' "$source/run.sh")
if [ -z "$targets" ]; then
  echo "run.sh has no 'cmake --build build ... --target ...' line"; exit 1
fi
# shellcheck disable=SC2086
{ cmake -S "$source" -B "$tmp/build" --log-level=WARNING -DCMAKE_BUILD_TYPE=Release &&
  cmake --build "$tmp/build" -j"$(nproc)" --target $targets; } >"$tmp/build.log" 2>&1 ||
  { tail -50 "$tmp/build.log"; exit 1; }
prefix=$tmp/prefix
cmake --install "$tmp/build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log"; echo "install after building only: $targets"; exit 1; }

. "$(dirname "$0")/TestHelpers.sh"
expect "installed pinyincode" $'ZG\nCQYH' \
  "$(printf '中国\n' | "${clean[@]}" "$prefix/bin/pinyincode"; \
     "${clean[@]}" "$prefix/bin/pinyincode" --readings phrases 重庆银行)"
expect "installed Python module" "ZG" \
  "$("${clean[@]}" PYTHONPATH="$prefix/$python_dir" PYTHONDONTWRITEBYTECODE=1 \
     "$python" -c 'import qorvane; print(qorvane.initials("中国"))')"
for file in bin/qorvane-pinyin share/applications/qorvane-pinyin.desktop \
    share/icons/hicolor/32x32/apps/qorvane-pinyin.png lib/libqorvane_sqlite.so \
    lib/pkgconfig/qorvane.pc share/java/qorvane.jar lib/libqorvane_jni.so; do
  [ -s "$prefix/$file" ] || { echo "not installed: $file"; failed=1; }
done
exit "$failed"
