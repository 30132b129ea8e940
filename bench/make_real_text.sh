#!/usr/bin/env bash
# Writes the real-text mix of the benchmarks to $1: Chinese text as Debian
# ships it, in UTF-8. The zh_CN man pages of manpages-zh (their text lines,
# not the roff requests), the Chinese fortunes of fortunes-zh, and the
# translations (msgstr) of every zh_CN message catalogue, unpacked with
# msgunfmt of gettext. Prints the size and the share of hanzi and ASCII.
set -euo pipefail
out=$1
man=/usr/share/man/zh_CN
fortunes=/usr/share/games/fortunes
catalogues=/usr/share/locale/zh_CN/LC_MESSAGES
for need in "$man" "$fortunes/chinese" "$catalogues"; do
  [ -e "$need" ] || { echo "$0: $need is missing (manpages-zh, fortunes-zh)" >&2; exit 1; }
done
command -v msgunfmt >/dev/null || { echo "$0: msgunfmt is missing (gettext)" >&2; exit 1; }

{
  find "$man" -name '*.gz' | LC_ALL=C sort | xargs zcat | grep -av "^[.']" || true
  cat "$fortunes"/chinese "$fortunes"/song100 "$fortunes"/tang300
  for mo in $(ls "$catalogues"/*.mo | LC_ALL=C sort); do
    msgunfmt --no-wrap "$mo" 2>/dev/null |
      sed -n 's/^msgstr\(\[[0-9]*\]\)\{0,1\} "\(.*\)"$/\2/p'
  done
} >"$out.tmp"
mv "$out.tmp" "$out"
