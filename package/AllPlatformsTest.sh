#!/usr/bin/env bash
# The packages that carry every platform's natives, packed after the native,
# Windows and arm64 builds and tested as the ecosystems' users get them: the
# Maven jar with linux-x86_64, linux-aarch64 and windows-x86_64 (their JNI
# libraries and the phrase library), and the NuGet package with linux-x64,
# win-x64 and win-x86 (the 32-bit DLLs of build-windows-x86, which test.sh
# builds before). Each is written to OUT_DIR.
#   AllPlatformsTest.sh OUT_DIR NATIVE_BUILD WINDOWS_BUILD ARM64_BUILD WINDOWS_X86_BUILD
set -euo pipefail
if [ $# -ne 5 ]; then
  echo "usage: $0 OUT_DIR NATIVE_BUILD WINDOWS_BUILD ARM64_BUILD WINDOWS_X86_BUILD" >&2
  exit 2
fi
for built in "$2/bindings/dotnet/Qorvane.dll" "$3/bin/qorvane.dll" "$3/bindings/java/qorvane_jni.dll" \
    "$4/bindings/java/libqorvane_jni.so" "$5/bin/qorvane.dll" "$5/bin/qorvane_phrases.dll"; do
  [ -f "$built" ] || { echo "$built is missing: build it first, as test.sh does" >&2; exit 1; }
done
out=$(realpath -m "$1") native=$(realpath "$2") windows=$(realpath "$3") arm64=$(realpath "$4")
windows_x86=$(realpath "$5")
source=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
version=$(sed -n 's|^  <version>\(.*\)</version>|\1|p' "$source/bindings/java/pom.xml")
cache=$native/CMakeCache.txt
jar_tool=$(sed -n 's|^Java_JAR_EXECUTABLE:[A-Z]*=||p' "$cache")
java=$(sed -n 's|^Java_JAVA_EXECUTABLE:[A-Z]*=||p' "$cache")
nunit=$(sed -n 's|^QORVANE_NUNIT_CONSOLE:[A-Z]*=||p' "$cache")
failed=0

"$source/bindings/java/make-jar.sh" "$jar_tool" "$out/qorvane-$version.jar" \
  "$native/bindings/java/qorvane.jar" "$source/bindings/java/pom.xml" "$version" \
  linux-x86_64 "$native/readings/libqorvane_phrases.so.1" "$native/package/libqorvane.so.1" \
    "$native/bindings/java/libqorvane_jni.so" -- \
  linux-aarch64 "$arm64/readings/libqorvane_phrases.so.1" "$arm64/package/libqorvane.so.1" \
    "$arm64/bindings/java/libqorvane_jni.so" -- \
  windows-x86_64 "$windows/bin/qorvane_phrases.dll" "$windows/bin/qorvane.dll" \
    "$windows/bindings/java/qorvane_jni.dll"
# What no JVM of another platform runs here: each library is at least of
# its platform's kind.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && unzip -q "$out/qorvane-$version.jar" 'org/qorvane/native/*')
for library in "$tmp"/org/qorvane/native/*/*; do
  name=${library#"$tmp"/org/qorvane/native/}
  case $name in
    */libraries) continue ;;
    linux-x86_64/*) want="ELF 64-bit LSB shared object, x86-64" ;;
    linux-aarch64/*) want="ELF 64-bit LSB shared object, ARM aarch64" ;;
    windows-x86_64/*) want="PE32+ executable (DLL)" ;;
  esac
  kind=$(file -b "$library")
  [[ $kind == "$want"* || ($name == windows-* && $kind == *"PE32+ executable (DLL)"*x86-64*) ]] ||
    { echo "$name: $kind"; failed=1; }
done
# Native.java loads a platform's libraries by full path in the order of its
# list, and neither Windows' DLL search nor a Linux library without a run
# path looks in the folder it copied them to: each library that another
# needs must come before it in the list, and anything else it needs must be
# the system's. (qorvane.dll's delay-loaded phrase DLL is not in its import
# table; its hook loads it from its own folder.)
needed() { # needed LIBRARY: the libraries that LIBRARY is linked against
  case $(file -b "$1") in
    PE*) objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' ;;
    ELF*) readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' ;;
  esac
}
for list in "$tmp"/org/qorvane/native/*/libraries; do
  platform=$(basename "$(dirname "$list")")
  loaded=() fault=0
  while read -r library; do
    for dependency in $(needed "$(dirname "$list")/$library"); do
      case " ${loaded[*]} " in *" $dependency "*) continue ;; esac
      case $platform:${dependency,,} in
        windows-*:kernel32.dll | windows-*:msvcrt.dll | windows-*:user32.dll | \
          windows-*:advapi32.dll | windows-*:api-ms-win-*) ;;
        linux-*:libc.so.6 | linux-*:libm.so.6 | linux-*:libstdc++.so.6 | \
          linux-*:libgcc_s.so.1 | linux-*:ld-linux-*) ;;
        *) echo "$platform/$library needs $dependency, which is neither loaded before it nor the system's"
           fault=1 failed=1 ;;
      esac
    done
    loaded+=("$library")
  done <"$list"
  [ "$fault" = 1 ] || echo "the jar's $platform libraries (${loaded[*]}), each after those it needs: as expected"
done
"$source/bindings/java/MavenTest.sh" "$out/qorvane-$version.jar" "$source/bindings/java" "$java" \
  linux-x86_64 linux-aarch64 windows-x86_64 || failed=1

"$source/bindings/dotnet/NuGetTest.sh" "$version" "$native/bindings/dotnet" "$native" \
  "$native/cli/pinyincode" "$nunit" "$windows/bin" "$windows_x86/bin" || failed=1
"$source/bindings/dotnet/pack.sh" "$out" "$version" "$native/bindings/dotnet" "$native" \
  "$windows/bin" "$windows_x86/bin" >/dev/null || failed=1
exit "$failed"
