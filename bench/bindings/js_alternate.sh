#!/usr/bin/env bash
# The npm package against pinyin-pro and @napi-rs/pinyin in node, in turn,
# ROUNDS times, each pinned to one CPU: initials and whole syllables of
# 100,000 names a call each, of the real-text mix a call a line and of the
# mix in one call, in the legacy code and in phrases (js_bench.js). The
# table gives each library's median over the rounds and this package's
# lead; then the package's size and load time.
#
#   bench/bindings/js_alternate.sh BUILD_DIR WASM_BUILD_DIR [ROUNDS]
#
# BUILD_DIR is a native build with c_interface_bench (which writes the
# names) and the real-text mix; WASM_BUILD_DIR one with the package
# (cmake/Toolchain-emscripten.cmake). The peers are installed with npm into
# BUILD_DIR/agreement-peers, to measure against only. Not run by test.sh:
# it needs the network for npm.
set -euo pipefail
build=$(cd "${1:?usage: js_alternate.sh BUILD_DIR WASM_BUILD_DIR [ROUNDS]}" && pwd)
package=$(cd "${2:?usage: js_alternate.sh BUILD_DIR WASM_BUILD_DIR [ROUNDS]}" && pwd)/bindings/js/package
rounds=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
peers=$build/agreement-peers
mkdir -p "$peers"
(cd "$peers" && npm install --silent --no-audit --no-fund --no-save \
  pinyin-pro@3 @napi-rs/pinyin@1 >/dev/null)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
text=$build/bench/real-text.txt
"$build/bench/c_interface_bench" "$text" "$work/names.txt" 1 >/dev/null
cpu=${QORVANE_BENCH_CPU:-3}
for round in $(seq "$rounds"); do
  for library in qorvane napi pinyin-pro; do
    taskset -c "$cpu" node "$here/js_bench.js" "$library" "$package" "$peers" \
      "$text" "$work/names.txt" 3 | sed "s/^/$library\t/" >> "$work/times"
  done
done
version() { node -e "console.log(require('$1/package.json').version)"; }
echo "$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $rounds rounds, node $(node --version), pinyin-pro $(version "$peers/node_modules/pinyin-pro"), @napi-rs/pinyin $(version "$peers/node_modules/@napi-rs/pinyin")"
awk -F'\t' '
  function median(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
      if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return a[int((n + 1) / 2)]
  }
  function cell(lib, row) { return ((lib "|" row) in times) ? sprintf("%.1f ms", median(times[lib "|" row])) : "" }
  { times[$1 "|" $2] = times[$1 "|" $2] " " $3; if ($1 == "qorvane" && !($2 in seen)) { seen[$2] = 1; order[++rows] = $2 } }
  END {
    print "| work | qorvane (wasm) | @napi-rs/pinyin | lead | pinyin-pro | lead |"
    print "|---|---:|---:|---:|---:|---:|"
    for (r = 1; r <= rows; r++) {
      row = order[r]
      if (row == "load") continue
      q = median(times["qorvane|" row])
      n = (("napi|" row) in times) ? sprintf("%.1fx", median(times["napi|" row]) / q) : ""
      p = (("pinyin-pro|" row) in times) ? sprintf("%.1fx", median(times["pinyin-pro|" row]) / q) : ""
      printf "| %s | %.1f ms | %s | %s | %s | %s |\n", row, q, cell("napi", row), n, cell("pinyin-pro", row), p
    }
    printf "| load (require and init) | %s | %s | | %s | |\n", cell("qorvane", "load"), cell("napi", "load"), cell("pinyin-pro", "load")
  }' "$work/times"
(cd "$work" && npm pack --silent "$package" >/dev/null)
tarball=$(ls "$work"/qorvane-*.tgz)
echo "package: $(basename "$tarball") $(stat -c %s "$tarball") bytes packed, $(du -b "$package"/qorvane_wasm.wasm | cut -f1) bytes of WebAssembly"
