#!/usr/bin/env bash
# Packs Qorvane.<version>.nupkg with Debian's nuget: the assembly under
# lib/net45 and the native libraries under runtimes/<rid>/native, for each
# platform whose build is given (linux-x64 from the native build, win-x64
# from build-windows/bin, win-x86 from build-windows-x86/bin, the 32-bit DLLs
# whose C functions are __stdcall under their plain names).
#   pack.sh OUT_DIR VERSION ASSEMBLY_DIR LINUX_X64_BUILD [WIN_X64_BINDIR [WIN_X86_BINDIR]]
set -euo pipefail
out=$1 version=$2 assembly=$3 linux_x64=$4 win_x64=${5:-} win_x86=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

mkdir -p "$stage/lib/net45" "$out"
cp "$assembly/Qorvane.dll" "$assembly/Qorvane.xml" "$stage/lib/net45/"
cp "$here/Qorvane.nuspec" "$stage/"
# libqorvane.so is what DllImport("qorvane") looks for; installed, its rpath
# is $ORIGIN, so it finds the phrase library beside it by its soname.
cmake --install "$linux_x64" --component Unspecified --prefix "$stage/install" \
  >"$stage/install.log" || { cat "$stage/install.log"; exit 1; }
native=$stage/runtimes/linux-x64/native
mkdir -p "$native"
cp -L "$stage/install/lib/libqorvane.so.1" "$native/libqorvane.so"
cp -L "$stage/install/lib/libqorvane_phrases.so.1" "$native/"
rm -rf "$stage/install"
# A Windows build: qorvane.dll and the phrase library that it loads from its
# own folder; MinGW-w64's runtime is linked into both.
windows() { # windows RID BINDIR
  mkdir -p "$stage/runtimes/$1/native"
  local dll
  for dll in "$2"/qorvane.dll "$2"/qorvane_phrases.dll; do
    cp "$dll" "$stage/runtimes/$1/native/"
  done
}
[ -z "$win_x64" ] || windows win-x64 "$win_x64"
[ -z "$win_x86" ] || windows win-x86 "$win_x86"
# nuget 2.8 under Mono wants a home for its own settings.
(cd "$stage" && HOME=$stage nuget pack Qorvane.nuspec -Version "$version" -NoPackageAnalysis \
  -NonInteractive -OutputDirectory "$out") >"$stage/nuget.log" 2>&1 ||
  { cat "$stage/nuget.log"; exit 1; }
echo "$out/Qorvane.$version.nupkg"
