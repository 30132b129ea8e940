#!/usr/bin/python3
"""Writes COUNT real words of 2 to 6 hanzi, a line each in UTF-8, for the
search benchmarks: the words of Debian's Rime dictionaries pinyin_simp,
terra_pinyin and luna_pinyin that code page 936 holds, each once, in an
order that is fixed but unrelated to their readings (by MD5).

    /usr/bin/python3 bench/bindings/real_words.py OUT [COUNT]
"""
import hashlib
import sys

DICTIONARIES = [
    "/usr/share/rime-data/pinyin_simp.dict.yaml",
    "/usr/share/rime-data/terra_pinyin.dict.yaml",
    "/usr/share/rime-data/luna_pinyin.dict.yaml",
]


def words_of(path):
    in_body = False
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("..."):
                in_body = True
            elif in_body and not line.startswith("#"):
                yield line.split("\t")[0]


def is_gbk_hanzi(word):
    if not 2 <= len(word) <= 6:
        return False
    if not all("\u4e00" <= c <= "\u9fff" for c in word):
        return False
    try:
        word.encode("gbk")
    except UnicodeEncodeError:
        return False
    return True


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    words = {w for path in DICTIONARIES for w in words_of(path) if is_gbk_hanzi(w)}
    ordered = sorted(words, key=lambda w: hashlib.md5(w.encode()).digest())
    if len(ordered) < count:
        sys.exit(f"real_words.py: only {len(ordered)} words, {count} asked")
    with open(out, "w", encoding="utf-8") as f:
        f.writelines(w + "\n" for w in ordered[:count])


if __name__ == "__main__":
    main()
