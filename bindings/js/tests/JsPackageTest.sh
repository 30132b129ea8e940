#!/usr/bin/env bash
# JsPackageTest.sh PACKAGE_DIR PINYINCODE TESTS_DIR: packs the npm package
# with npm pack, installs the tarball into a temporary folder as a user
# would (no network: it has no dependencies), runs the node tests there
# against pinyincode, and runs the README's example (examples/, beside
# TESTS_DIR), whose comments say what each line prints.
set -euo pipefail
package=$(cd "$1" && pwd) pinyincode=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
tests=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "$package" >/dev/null)
tarball=$(ls "$work"/qorvane-*.tgz)
mkdir "$work/user"
cd "$work/user"
npm init -y >/dev/null
npm install --offline --silent --no-audit --no-fund "$tarball" >/dev/null
cp "$tests"/*.test.js "$tests"/*.test.mjs .
PINYINCODE=$pinyincode node --test package.test.js esm.test.mjs
example=$tests/../examples/initials.mjs
cp "$example" .
node initials.mjs > printed.txt
sed -n 's|.*// ||p' "$example" > expected.txt
if ! diff -u expected.txt printed.txt; then
  echo "examples/initials.mjs does not print what its comments say"
  exit 1
fi
