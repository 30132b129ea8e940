#!/usr/bin/env bash
# JsPackageTest.sh PACKAGE_DIR PINYINCODE TESTS_DIR: packs the npm package
# with npm pack, installs the tarball into a temporary folder as a user
# would (no network: it has no dependencies), runs the node tests there
# against pinyincode; runs the README's example (examples/, beside
# TESTS_DIR) and the package README's examples exactly as written, whose
# comments say what each line prints; and compiles a TypeScript program
# with Debian's tsc, with and without esModuleInterop, and runs it.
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

# prints FILE EXPECTED: runs the example FILE, which must print EXPECTED.
prints() {
  node "$1" > "$1.printed"
  if ! diff -u "$2" "$1.printed"; then
    echo "$1 does not print what its comments say"
    exit 1
  fi
}
example=$tests/../examples/initials.mjs
cp "$example" .
sed -n 's|.*// ||p' "$example" > initials.expected
prints initials.mjs initials.expected
for example in $(/usr/bin/python3 "$tests/readme_examples.py" node_modules/qorvane/README.md .); do
  prints "$example" "${example%.*}.expected"
done

# TypeScript's CommonJS output reads require('qorvane').default for the
# default import without esModuleInterop, and through __importDefault with
# it; a node project whose lib has no DOM must compile the types too.
expected=$(node -e "const q = require('qorvane'); q.init().then(() => console.log([
  q.initials('中国银行', { readings: 'phrases' }), q.initials(['北京', '上海']).join(' '),
  JSON.stringify(q.match('北京烤鸭', 'jky')),
  q.code('重庆', { options: q.FULL_SYLLABLE, readings: 'phrases' })].join('|')))")
for setting in '"esModuleInterop": false' '"esModuleInterop": true' \
    '"esModuleInterop": false, "lib": ["es2020"]'; do
  folder=ts-$(echo "$setting" | tr -cd 'a-z0-9')
  mkdir "$folder"
  cp "$tests"/typescript/app.ts "$folder/"
  sed "s|\"strict\": true,|\"strict\": true, $setting,|" \
    "$tests"/typescript/tsconfig.json > "$folder/tsconfig.json"
  (cd "$folder" && tsc -p . && node out/app.js > printed.txt)
  if [ "$(cat "$folder/printed.txt")" != "$expected" ] || [ "$expected" != "ZGYH|BJ SH|[1,4]|CHONGQING" ]; then
    echo "TypeScript with $setting: printed $(cat "$folder/printed.txt"), not $expected"
    exit 1
  fi
done
