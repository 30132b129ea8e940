#!/usr/bin/env bash
# A review queue for the word lists of tools/: the words of pinyin_simp
# (rime-data-pinyin-simp) that the phrase mode reads otherwise than
# pinyin-pro and @napi-rs/pinyin both do, the most typed first. It measures
# nothing: the peers are often wrong (重定向, 排行榜), and each word needs a
# look in the dictionary before it goes into a list. pinyin-pro and
# @napi-rs/pinyin are installed into BUILD_DIR/agreement-peers for the run;
# they are no dependency of the project.
#
#   bench/agreement/review_words.sh BUILD_DIR [OUT_FILE]
#
# Not run by test.sh: it needs the network for npm.
set -euo pipefail
build=$(cd "${1:?usage: review_words.sh BUILD_DIR [OUT_FILE]}" && pwd)
out=${2:-$build/agreement-peers/review-words.txt}
here=$(cd "$(dirname "$0")" && pwd)
peers=$build/agreement-peers
mkdir -p "$peers"
(cd "$peers" && npm install --silent --no-audit --no-fund --no-save \
  pinyin-pro@3 @napi-rs/pinyin@1 >/dev/null)
# pinyin_simp's words of two to eight hanzi that GBK holds, weights summed
# over their readings, heaviest first.
/usr/bin/python3 - /usr/share/rime-data/pinyin_simp.dict.yaml >"$peers/words.txt" <<'PY'
import collections, re, sys
weight = collections.Counter()
for line in open(sys.argv[1], encoding='utf-8'):
    f = line.rstrip('\n').split('\t')
    if len(f) == 3 and f[2].isdigit() and re.fullmatch('[\u4e00-\u9fff]{2,8}', f[0]):
        try:
            f[0].encode('gbk')
        except UnicodeEncodeError:
            continue
        weight[f[0]] += int(f[2])
for word, w in weight.most_common():
    print(f'{word}\t{w}')
PY
node "$here/review_words.js" "$peers" "$build/cli/pinyincode" "$peers/words.txt" "$out"
