#!/usr/bin/env bash
# Checks the search by pinyin against pinyin-pro's match: on the first
# 3,000 of the real words (bench/bindings/real_words.py) and the poets of
# fortunes-zh, queries made from pinyin-pro's reading of each text
# (match_check.js), matched by both; prints the agreement by kind of query
# and every text where the two differ. pinyin-pro is installed with npm into
# a temporary folder for the run; it is no dependency of the project.
#
#   bench/agreement/match_check.sh BUILD_DIR     (after building match_pairs)
#
# Not run by test.sh: it needs the network for npm.
set -euo pipefail
build=${1:?usage: match_check.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm install --silent --no-audit --no-fund pinyin-pro@3 >/dev/null)
/usr/bin/python3 "$here/../bindings/real_words.py" "$work/words.txt" 3000
sed -n 's/.*作者[:：]\([^（(\x1b]*\).*/\1/p' /usr/share/games/fortunes/tang300 \
  /usr/share/games/fortunes/song100 | sed 's/[[:space:]]*$//' | sort -u \
  >>"$work/words.txt"
node "$here/match_check.js" queries "$work/node_modules/pinyin-pro" \
  "$work/words.txt" >"$work/pairs.txt"
cut -f1,2 "$work/pairs.txt" | "$build/bench/match_pairs" >"$work/ours.txt"
echo "pinyin-pro $(node -e "console.log(require('$work/node_modules/pinyin-pro/package.json').version)"), $(wc -l <"$work/words.txt") texts"
node "$here/match_check.js" compare "$work/pairs.txt" "$work/ours.txt"
