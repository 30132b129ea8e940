#!/usr/bin/env bash
# Measures how far this project's initials agree with pinyin-pro's on the
# Chinese text that Debian ships: the zh_CN man pages of manpages-zh and the
# zh_CN message catalogues, and, for the names mode, the authors' names of
# fortunes-zh's Tang and Song poems. Then, on the man pages and the
# messages, the consensus agreement of the phrase mode in whole syllables:
# where pinyin-pro and @napi-rs/pinyin give a hanzi the same reading, how
# often the phrase mode gives it too, and the twenty most frequent
# disagreements with them (consensus.js). pinyin-pro and @napi-rs/pinyin are
# installed with npm into a temporary folder for the run; they are no
# dependency of the project.
#
#   bench/agreement/measure.sh BUILD_DIR     (after building agreement_codes
#                                             and cli/pinyincode)
#
# Not run by test.sh: it needs the network for npm.
set -euo pipefail
build=${1:?usage: measure.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm install --silent --no-audit --no-fund pinyin-pro@3 @napi-rs/pinyin@1 >/dev/null)
version=$(node -e "console.log(require('$work/node_modules/pinyin-pro/package.json').version)")
napi_version=$(node -e "console.log(require('$work/node_modules/@napi-rs/pinyin/package.json').version)")

# Man pages: the text of each troff line, requests and escapes dropped.
find /usr/share/man/zh_CN -type f -name '*.gz' -print0 | sort -z |
  xargs -0 zcat -f 2>/dev/null |
  sed -e '/^[.'"'"']/d' -e 's/\\f[A-Z0-9]//g' -e 's/\\(..//g' -e 's/\\.//g' \
  >"$work/man.txt"
# Message catalogues: every translated string, a line each.
find /usr/share/locale/zh_CN -name '*.mo' -print0 | sort -z |
  while IFS= read -r -d '' mo; do
    msgunfmt --no-wrap "$mo" 2>/dev/null | sed -n 's/^msgstr\(\[[0-9]*\]\)\? "\(.*\)"$/\2/p'
  done | sed 's/\\n/\n/g' >"$work/messages.txt"
# Names: the poets of fortunes-zh, each once.
sed -n 's/.*作者[:：]\([^（(\x1b]*\).*/\1/p' /usr/share/games/fortunes/tang300 \
  /usr/share/games/fortunes/song100 | sed 's/[[:space:]]*$//' | sort -u \
  >"$work/names.txt"

echo "pinyin-pro $version; @napi-rs/pinyin $napi_version; $(dpkg-query -W -f='${Package} ${Version}' manpages-zh);" \
  "$(dpkg-query -W -f='${Package} ${Version}' fortunes-zh)"
for corpus in man messages names; do
  node "$here/compare.js" "$work/node_modules/pinyin-pro" "$build/bench/agreement_codes" \
    "$corpus" "$work/$corpus.txt"
done
for corpus in man messages; do
  node "$here/consensus.js" "$work" "$build/cli/pinyincode" "$corpus" "$work/$corpus.txt"
done
