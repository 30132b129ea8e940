#!/usr/bin/env bash
# The packages that carry every platform's natives, packed after the native,
# Windows and arm64 builds and tested as the ecosystems' users get them: the
# Maven jar with linux-x86_64, linux-aarch64 and windows-x86_64 (their JNI
# libraries and the phrase library), and the NuGet package with linux-x64
# and win-x64. Each is written to OUT_DIR.
#   AllPlatformsTest.sh OUT_DIR NATIVE_BUILD WINDOWS_BUILD ARM64_BUILD
set -euo pipefail
out=$(realpath -m "$1") native=$(realpath "$2") windows=$(realpath "$3") arm64=$(realpath "$4")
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
"$source/bindings/java/MavenTest.sh" "$out/qorvane-$version.jar" "$source/bindings/java" "$java" \
  linux-x86_64 linux-aarch64 windows-x86_64 || failed=1

"$source/bindings/dotnet/NuGetTest.sh" "$version" "$native/bindings/dotnet" "$native" \
  "$native/cli/pinyincode" "$nunit" "$windows/bin" || failed=1
"$source/bindings/dotnet/pack.sh" "$out" "$version" "$native/bindings/dotnet" "$native" \
  "$windows/bin" >/dev/null || failed=1
exit "$failed"
