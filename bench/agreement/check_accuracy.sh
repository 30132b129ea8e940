#!/usr/bin/env bash
# Scores the whole-word readings of the phrase mode on the hand-made lists
# bench/agreement/polyphone_check.txt, polyphone_check2.txt and
# heldout_words.txt, and of the names mode on heldout_names.txt, each on its
# own, beside pinyin-pro and @napi-rs/pinyin.
# The two npm packages are installed into BUILD_DIR/agreement-peers for the
# run, to measure against only; they are no dependency of the project.
#
#   bench/agreement/check_accuracy.sh BUILD_DIR     (after building cli/pinyincode)
#
# The list of every wrong word goes to BUILD_DIR/agreement-peers/accuracy-wrong.txt
# (accuracy-wrong2.txt for the second list, heldout-wrong-words.txt and
# # heldout-wrong-names.txt for the held-out ones). Of the held-out lists only
# the figures are printed (QUIET=1), not the wrong words: they are scored,
# never read to tune on.
# Not run by test.sh: it needs the network for npm.
set -euo pipefail
build=$(cd "${1:?usage: check_accuracy.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
peers=$build/agreement-peers
mkdir -p "$peers"
(cd "$peers" && npm install --silent --no-audit --no-fund --no-save \
  pinyin-pro@3 @napi-rs/pinyin@1 >/dev/null)
node "$here/check_accuracy.js" "$peers" "$build/cli/pinyincode" \
  "$here/polyphone_check.txt" "$peers/accuracy-wrong.txt"
echo
node "$here/check_accuracy.js" "$peers" "$build/cli/pinyincode" \
  "$here/polyphone_check2.txt" "$peers/accuracy-wrong2.txt"
echo
# The word lists written after the held-out lists, by the same hand.
lists=$here/../../tools/reading_tables/lists
apart=$lists/context_words.txt:$lists/goods_names.txt:$lists/brand_names.txt
apart=$apart:$lists/landmarks.txt:$lists/historical_words.txt:$lists/historical_names.txt
QUIET=1 APART_LISTS=$apart node "$here/check_accuracy.js" "$peers" "$build/cli/pinyincode" \
  "$here/heldout_words.txt" "$peers/heldout-wrong-words.txt"
echo
QUIET=1 APART_LISTS=$apart node "$here/check_accuracy.js" "$peers" "$build/cli/pinyincode" \
  "$here/heldout_names.txt" "$peers/heldout-wrong-names.txt" names
