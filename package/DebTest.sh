#!/usr/bin/env bash
# Makes the Debian package from the build, with CPack, into a temporary
# folder; fails on any error that lintian finds in it; unpacks it with
# dpkg -x into a root of its own and codes with what is there: pinyincode,
# and the README's C and C++ examples built against the root's headers,
# pkg-config and CMake files and run on the root's libraries.
#   DebTest.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/TestHelpers.sh"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; exit 1; }
debs=("$tmp"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] ||
  { echo "cpack made no single .deb:"; ls "$tmp/out"; exit 1; }
deb=${debs[0]}
echo "made $(basename "$deb")"

# lintian exits with 2 when it finds an error, and with 1 when it fails
# itself; it warns that it runs as root, which CI does.
status=0
lintian --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$tmp/lintian.log" || true
if [ "$status" -ne 0 ] && [ "$status" -ne 2 ]; then
  echo "lintian failed (status $status)"; exit 1
fi
if [ "$status" -eq 2 ] || grep -q '^E: ' "$tmp/lintian.log"; then
  echo "lintian found errors"; failed=1
fi

# The package names its libraries' packages, found by dpkg-shlibdeps.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libstdc++6 libqt6widgets6; do
  sed 's/ .*//' <<<"${depends//, /$'\n'}" | grep -Fqx "$package" ||
    { echo "Depends lacks $package: $depends"; failed=1; }
done

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for file in usr/bin/pinyincode usr/bin/qorvane-pinyin \
    usr/share/applications/qorvane-pinyin.desktop \
    usr/share/icons/hicolor/32x32/apps/qorvane-pinyin.png \
    usr/share/doc/qorvane/copyright usr/share/doc/qorvane/changelog.gz \
    usr/share/man/man1/pinyincode.1.gz usr/include/qorvane/qorvane.h \
    usr/include/qorvane/qorvane_c.h; do
  grep -qx "\./$file" <<<"$contents" || { echo "not in the package: $file"; failed=1; }
done

root=$tmp/root
dpkg -x "$deb" "$root"
pc=$(find "$root/usr/lib" -name qorvane.pc)
[ -n "$pc" ] || { echo "no qorvane.pc in the package"; exit 1; }
libdir=$(dirname "$(dirname "$pc")")
for library in libqorvane.so.1 libqorvane_phrases.so.1 libqorvane.a; do
  [ -e "$libdir/$library" ] || { echo "not in the package: $library"; failed=1; }
done
soname=$(readelf -d "$libdir/libqorvane.so.1" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
expect "SONAME of libqorvane.so.1" libqorvane.so.1 "$soname"

# Under /usr the loader finds the libraries without a run path; every
# library that the programs and libraries need is found, in the root or on
# the system.
for file in "$root"/usr/bin/* "$libdir"/*.so.*; do
  [ -L "$file" ] && continue
  if readelf -d "$file" | grep -Eq '\((RPATH|RUNPATH)\)'; then
    echo "has a run path: ${file#"$root"}"; failed=1
  fi
  if LD_LIBRARY_PATH="$libdir" ldd "$file" | grep 'not found'; then
    echo "in ${file#"$root"}"; failed=1
  fi
done

run=("${clean[@]}" LD_LIBRARY_PATH="$libdir")
expect "packaged pinyincode" $'ZG\nCQYH' \
  "$("${run[@]}" "$root/usr/bin/pinyincode" 中国; \
     "${run[@]}" "$root/usr/bin/pinyincode" --readings phrases 重庆银行)"

# LD_LIBRARY_PATH stands for the system's library folders, where the
# linker finds libqorvane_phrases.so.1 for libqorvane.so too.
pkgconfig=("${run[@]}" PKG_CONFIG_PATH="$libdir/pkgconfig")
# shellcheck disable=SC2046
"${pkgconfig[@]}" cc -o "$tmp/c-example" "$source/bindings/c/examples/initials.c" \
  $("${pkgconfig[@]}" pkg-config --cflags --libs qorvane)
if ! "${run[@]}" ldd "$tmp/c-example" | grep -q "libqorvane.so.1 => $libdir/"; then
  echo "the C example does not load the packaged libqorvane.so.1"; failed=1
fi
expect "C example with the package's pkg-config file" \
  $'ZG\nZHONGGUO\ninvalid UTF-8 at byte 3' "$("${run[@]}" "$tmp/c-example")"

"${run[@]}" cmake -S "$source/bindings/cpp/examples" -B "$tmp/cpp" \
  -DCMAKE_PREFIX_PATH="$root/usr" >"$tmp/cpp.log" 2>&1 &&
  "${run[@]}" cmake --build "$tmp/cpp" >>"$tmp/cpp.log" 2>&1 ||
  { cat "$tmp/cpp.log"; exit 1; }
expect "C++ example with the package's CMake files" $'ZG\nZHONGGUO\n1 5' \
  "$("${run[@]}" "$tmp/cpp/example")"

# The manual page of pinyincode names every option that --help lists.
help_options=$("${run[@]}" "$root/usr/bin/pinyincode" --help |
  grep -Eo '^ +(-[a-z], )?--[a-z-]+' | grep -Eo -- '--[a-z-]+$' | sort -u)
[ -n "$help_options" ] || { echo "no options found in pinyincode --help"; exit 1; }
page=$(gzip -dc "$root/usr/share/man/man1/pinyincode.1.gz" | sed 's/\\-/-/g; s/\\f[BIRP]//g')
for option in $help_options; do
  grep -Eq -- "$option([^a-z-]|$)" <<<"$page" || { echo "pinyincode.1 lacks $option"; failed=1; }
done
exit "$failed"
