#!/usr/bin/env bash
# Installs the build into a fresh temporary prefix and builds and runs the
# examples of the README against it, each from a clean environment: the C++
# one with find_package, the C one with pkg-config (and once more against
# the static library alone), the Java one as a source file against the
# jar (when QORVANE_JAVA names the java to run it), the Python one with
# Debian's python3.
#   InstallTest.sh BUILD_DIR SOURCE_DIR [PYTHON PYTHON_INSTALL_DIR]
set -euo pipefail
build=$1 source=$2 python=${3:-} python_dir=${4:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" ||
  { cat "$tmp/install.log"; exit 1; }
. "$(dirname "$0")/TestHelpers.sh"

"${clean[@]}" cmake -S "$source/bindings/cpp/examples" -B "$tmp/cpp" \
  -DCMAKE_PREFIX_PATH="$prefix" >"$tmp/cpp.log" 2>&1 &&
  "${clean[@]}" cmake --build "$tmp/cpp" >>"$tmp/cpp.log" 2>&1 ||
  { cat "$tmp/cpp.log"; exit 1; }
expect "C++ with find_package" $'ZG\nZHONGGUO\n1 5' "$("${clean[@]}" "$tmp/cpp/example")"

c_expected=$'ZG\nZHONGGUO\ninvalid UTF-8 at byte 3'
pkgconfig=("${clean[@]}" PKG_CONFIG_PATH="$prefix/lib/pkgconfig")
# shellcheck disable=SC2046
"${pkgconfig[@]}" cc -o "$tmp/c-example" "$source/bindings/c/examples/initials.c" \
  $("${pkgconfig[@]}" pkg-config --cflags --libs qorvane)
expect "C with pkg-config" "$c_expected" \
  "$("${clean[@]}" LD_LIBRARY_PATH="$prefix/lib" "$tmp/c-example")"
# shellcheck disable=SC2046
"${pkgconfig[@]}" cc -o "$tmp/c-static" "$source/bindings/c/examples/initials.c" \
  $("${pkgconfig[@]}" pkg-config --cflags qorvane) "$prefix/lib/libqorvane.a" \
  -L"$prefix/lib" \
  $("${pkgconfig[@]}" pkg-config --libs-only-other --libs-only-l --static qorvane |
    sed -E 's/-lqorvane( |$)/ /')
# The phrase tables (LGPL-3) stay a shared library even then.
if LD_LIBRARY_PATH="$prefix/lib" ldd "$tmp/c-static" | grep -q 'libqorvane\.so'; then
  echo "the static example still needs libqorvane.so"; failed=1
fi
expect "C with libqorvane.a" "$c_expected" \
  "$("${clean[@]}" LD_LIBRARY_PATH="$prefix/lib" "$tmp/c-static")"

if [ -n "${QORVANE_JAVA:-}" ]; then
  # What it prints is what its comments say.
  java_example=$source/bindings/java/examples/Initials.java
  expect "Java" "$(sed -n 's|.*// ||p' "$java_example")" \
    "$("${clean[@]}" "$QORVANE_JAVA" -cp "$prefix/share/java/qorvane.jar" \
      -Djava.library.path="$prefix/lib" "$java_example")"
else
  echo "Java: the binding is not built"
fi

if [ -z "$python" ]; then
  echo "Python: the module is not built"
  exit "$failed"
fi
expect "Python" $'ZG\nZHONGGUO\n[\'BJ\', \'SH\', b\'ZG\']\n[\'重庆火锅\']\nthe text: lone surrogate U+DCFF at index 1 is not valid UTF-8' \
  "$("${clean[@]}" PYTHONPATH="$prefix/$python_dir" PYTHONDONTWRITEBYTECODE=1 \
    "$python" "$source/bindings/python/examples/initials.py")"
exit "$failed"
