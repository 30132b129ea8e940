#!/usr/bin/env bash
# The C interface against @napi-rs/pinyin (native, in node) on the rows
# that the bindings take: 100,000 names, the real-text mix a call a line,
# and the mix as one call; initials, whole syllables and phrase initials.
# The two run in turn, ROUNDS times, each pinned to one CPU; the table gives
# each side's median over the rounds and the ratio, then the C interface
# against the C++ functions it wraps on the single text.
#
#   bench/bindings/alternate.sh BUILD_DIR [ROUNDS]
#                          (after building c_interface_bench and real-text)
#
# @napi-rs/pinyin is installed with npm into BUILD_DIR/agreement-peers for
# the run, to measure against only. Not run by test.sh: it needs the
# network for npm.
set -euo pipefail
build=$(cd "${1:?usage: alternate.sh BUILD_DIR [ROUNDS]}" && pwd)
rounds=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
peers=$build/agreement-peers
mkdir -p "$peers"
(cd "$peers" && npm install --silent --no-audit --no-fund --no-save \
  @napi-rs/pinyin@1 >/dev/null)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
text=$build/bench/real-text.txt
cpu=${QORVANE_BENCH_CPU:-3}
for round in $(seq "$rounds"); do
  taskset -c "$cpu" "$build/bench/c_interface_bench" "$text" "$work/names.txt" |
    sed "s/^/c\t$round\t/" >> "$work/times"
  taskset -c "$cpu" node "$here/js_bench.js" napi "" "$peers" "$text" \
    "$work/names.txt" 5 | sed "s/^/napi\t$round\t/" >> "$work/times"
done
version=$(node -e "console.log(require('$peers/node_modules/@napi-rs/pinyin/package.json').version)")
echo "$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $rounds rounds, @napi-rs/pinyin $version, node $(node --version)"
awk -F'\t' '
  function median(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
      if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return a[int((n + 1) / 2)]
  }
  { times[$1 "|" $3] = times[$1 "|" $3] " " $4; if (!($3 in seen)) { seen[$3] = 1; order[++rows] = $3 }
    if ($5 != "") faults[$3] = $5 }
  END {
    print "| work | C interface | @napi-rs/pinyin | ratio |"
    print "|---|---:|---:|---:|"
    for (r = 1; r <= rows; r++) {
      row = order[r]
      if (row ~ / C\+\+$/ || !(("napi|" row) in times) || !(("c|" row) in times)) continue
      c = median(times["c|" row]); n = median(times["napi|" row])
      printf "| %s | %.1f ms | %.1f ms | %.1fx |\n", row, c, n, n / c
    }
    print ""
    print "| single text | C interface | C++ | ratio | fresh pages a call (C) |"
    print "|---|---:|---:|---:|---:|"
    for (r = 1; r <= rows; r++) {
      row = order[r]
      if (row !~ /^text / || row ~ / C\+\+$/ || !(("c|" row) in times)) continue
      c = median(times["c|" row]); cpp = median(times["c|" row " C++"])
      printf "| %s | %.1f ms | %.1f ms | %.2fx | %s |\n", row, c, cpp, c / cpp, faults[row]
    }
  }' "$work/times"
