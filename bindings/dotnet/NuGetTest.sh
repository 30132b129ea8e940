#!/usr/bin/env bash
# The NuGet package as a .NET program gets it: packed by pack.sh, unpacked,
# its files listed, and the binding's NUnit suite run against the package's
# own lib/net45/Qorvane.dll, which loads the package's
# runtimes/linux-x64/native/libqorvane.so by its full path (a Mono dllmap,
# as .NET 6 loads it from the runtimes folder), with nothing on
# LD_LIBRARY_PATH. The Windows DLLs, when given, must be of their folder's
# kind (win-x64 PE32+ x86-64, win-x86 PE32 Intel 80386) and export what
# NativeMethods.cs imports under the plain names, the 32-bit ones as
# __stdcall (NativeMethodsTest.py), which no Windows runs here.
#   NuGetTest.sh VERSION ASSEMBLY_DIR LINUX_X64_BUILD PINYINCODE NUNIT_CONSOLE [WIN_X64_BINDIR [WIN_X86_BINDIR]]
set -euo pipefail
version=$1 assembly=$2 linux_build=$3 pinyincode=$4 nunit=$5 win_x64=${6:-} win_x86=${7:-}
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/../../package/TestHelpers.sh"

nupkg=$("$here/pack.sh" "$tmp/out" "$version" "$assembly" "$linux_build" "$win_x64" "$win_x86")
mkdir "$tmp/unpacked"
(cd "$tmp/unpacked" && unzip -q "$nupkg")
expected="lib/net45/Qorvane.dll lib/net45/Qorvane.xml runtimes/linux-x64/native/libqorvane.so runtimes/linux-x64/native/libqorvane_phrases.so.1"
[ -z "$win_x64" ] ||
  expected="$expected runtimes/win-x64/native/qorvane.dll runtimes/win-x64/native/qorvane_phrases.dll"
[ -z "$win_x86" ] ||
  expected="$expected runtimes/win-x86/native/qorvane.dll runtimes/win-x86/native/qorvane_phrases.dll"
expect "the package's files" "$(tr ' ' '\n' <<<"$expected" | sort | tr '\n' ' ')" \
  "$(cd "$tmp/unpacked" && find lib runtimes -type f | sort | tr '\n' ' ')"
expect "the package's id and version" "Qorvane $version" \
  "$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p; s|.*<version>\(.*\)</version>.*|\1|p' "$tmp/unpacked/Qorvane.nuspec" | tr '\n' ' ' | sed 's/ $//')"
for dll in "$tmp"/unpacked/runtimes/win-*/native/*.dll; do
  [ -e "$dll" ] || continue
  name=${dll#"$tmp"/unpacked/}
  case $name:$(file -b "$dll") in
    runtimes/win-x64/*:"PE32+ executable (DLL)"*x86-64*) echo "$name is PE32+ x86-64: as expected" ;;
    runtimes/win-x86/*:"PE32 executable (DLL)"*"Intel 80386"*) echo "$name is PE32 i386: as expected" ;;
    *) echo "$name: $(file -b "$dll")"; failed=1 ;;
  esac
done
# Each DLL that .NET loads by DllImport("qorvane") against the imports;
# Debian's objdump reads both kinds of PE.
for dll in "$tmp"/unpacked/runtimes/win-*/native/qorvane.dll; do
  [ -e "$dll" ] || continue
  name=${dll#"$tmp"/unpacked/}
  if /usr/bin/python3 "$here/NativeMethodsTest.py" "$here/src/NativeMethods.cs" \
      "$here/../../include/qorvane/qorvane_c.h" objdump "$dll" >"$tmp/imports.log" 2>&1; then
    echo "$name exports what NativeMethods.cs imports ($(grep -c '^ok: ' "$tmp/imports.log") checks): as expected"
  else
    grep -v '^ok: ' "$tmp/imports.log"; failed=1
  fi
done

mkdir "$tmp/run"
cp "$tmp/unpacked/lib/net45/Qorvane.dll" "$assembly/Qorvane.Tests.dll" "$tmp/run/"
cp "$(dirname "$nunit")"/../lib/cli/nunit.framework-2.6*/nunit.framework.dll "$tmp/run/" 2>/dev/null || true
cat >"$tmp/run/Qorvane.dll.config" <<CONFIG
<configuration>
  <dllmap dll="qorvane" target="$tmp/unpacked/runtimes/linux-x64/native/libqorvane.so" />
</configuration>
CONFIG
if "${clean[@]}" QORVANE_PINYINCODE="$pinyincode" QORVANE_VERSION="$version" \
    "$nunit" -nologo -noresult "$tmp/run/Qorvane.Tests.dll" >"$tmp/nunit.log" 2>&1 &&
    grep -q 'Failures: 0' "$tmp/nunit.log" && ! grep -Eq 'Errors: [1-9]|Not run: [1-9]' "$tmp/nunit.log"; then
  echo "the suite against the package: $(grep -o 'Tests run: [0-9]*, Errors: [0-9]*, Failures: [0-9]*' "$tmp/nunit.log")"
else
  cat "$tmp/nunit.log"; failed=1
fi
exit "$failed"
