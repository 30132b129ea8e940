#!/usr/bin/env bash
# The search against pinyin-pro's match, in turn, ROUNDS times, each pinned
# to one CPU: the C interface (match_bench), the npm package and pinyin-pro
# in node (match_bench.js), on 100,000 real words (real_words.py), one
# query of each kind. The table gives each row's median over the rounds and
# the lead over pinyin-pro, with how many words each matched.
#
#   bench/bindings/match_alternate.sh BUILD_DIR WASM_BUILD_DIR [ROUNDS]
#
# BUILD_DIR is a native build with match_bench; WASM_BUILD_DIR one with the
# package (cmake/Toolchain-emscripten.cmake). pinyin-pro is installed with
# npm into BUILD_DIR/agreement-peers, to measure against only. Not run by
# test.sh: it needs the network for npm.
set -euo pipefail
build=$(cd "${1:?usage: match_alternate.sh BUILD_DIR WASM_BUILD_DIR [ROUNDS]}" && pwd)
package=$(cd "${2:?usage: match_alternate.sh BUILD_DIR WASM_BUILD_DIR [ROUNDS]}" && pwd)/bindings/js/package
rounds=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
peers=$build/agreement-peers
mkdir -p "$peers"
(cd "$peers" && npm install --silent --no-audit --no-fund --no-save pinyin-pro@3 >/dev/null)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/real_words.py" "$work/words.txt"
cpu=${QORVANE_BENCH_CPU:-3}
for round in $(seq "$rounds"); do
  taskset -c "$cpu" "$build/bench/match_bench" "$work/words.txt" 3 |
    sed "s/^/C\t/" >>"$work/times"
  for library in qorvane pinyin-pro; do
    taskset -c "$cpu" node "$here/match_bench.js" "$library" "$package" "$peers" \
      "$work/words.txt" 3 | sed "s/^/$library\t/" >>"$work/times"
  done
done
echo "$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $rounds rounds, node $(node --version), pinyin-pro $(node -e "console.log(require('$peers/node_modules/pinyin-pro/package.json').version)")"
awk -F'\t' '
  function median(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
      if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return a[int((n + 1) / 2)]
  }
  { times[$1 "|" $2] = times[$1 "|" $2] " " $3; found[$1 "|" $2] = $4
    if (!(($1 "|" $2) in seen)) { seen[$1 "|" $2] = 1; order[++rows] = $1 "|" $2 } }
  END {
    print "| through | query | time | words matched | lead over pinyin-pro |"
    print "|---|---|---:|---:|---:|"
    for (r = 1; r <= rows; r++) {
      split(order[r], key, "|"); kind = key[2]; sub(/ \(.*/, "", kind)
      t = median(times[order[r]])
      p = (("pinyin-pro|" kind) in times) ? sprintf("%.1fx", median(times["pinyin-pro|" kind]) / t) : ""
      name = key[1] == "C" ? "C interface" : key[1] == "qorvane" ? "npm package" : "pinyin-pro match"
      printf "| %s | %s | %.1f ms | %s | %s |\n", name, key[2], t, found[order[r]], key[1] == "pinyin-pro" ? "" : p
    }
  }' "$work/times"
