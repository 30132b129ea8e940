#!/usr/bin/env bash
# Takes docs/page.png: the web page as built in build-wasm/ (./test.sh
# builds it), in headless Chromium after its browser test (web/PageTest.py)
# has typed, chosen, pasted and uploaded into it; pinyincode of build/ is
# what the test compares with.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/ensure-packages.sh"
ensure_packages "${WEB_TEST_PACKAGES[@]}"
page=$root/build-wasm/web/qorvane.html pinyincode=$root/build/cli/pinyincode
for built in "$page" "$pinyincode"; do
  [ -e "$built" ] || { echo "build first (./test.sh): $built is missing" >&2; exit 1; }
done
mkdir -p "$root/docs"
/usr/bin/python3 "$root/web/PageTest.py" "$page" "$pinyincode" "$root/docs/page.png" >/dev/null
echo "docs/page.png written"
