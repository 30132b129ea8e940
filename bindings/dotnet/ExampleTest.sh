#!/usr/bin/env bash
# The README's C# example, compiled against Qorvane.dll and run under Mono
# as a user would; it must print what its comments say.
#   ExampleTest.sh MCS MONO ASSEMBLY_DIR LIBRARY_DIR EXAMPLE
set -euo pipefail
mcs=$1 mono=$2 assembly=$3 library=$4 example=$5
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$assembly/Qorvane.dll" "$tmp/"
"$mcs" -nologo -r:"$tmp/Qorvane.dll" -out:"$tmp/Initials.exe" "$example"
LD_LIBRARY_PATH=$library "$mono" "$tmp/Initials.exe" >"$tmp/out"
sed -n 's|.*  // ||p' "$example" | diff -u - "$tmp/out"
echo "the example prints what its comments say"
