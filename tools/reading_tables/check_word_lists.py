#!/usr/bin/python3
"""Checks the reviewed word lists of the reading modes, in
tools/reading_tables/lists/:

  place_names.txt         place names read otherwise than their characters
  phrase_overrides.txt    everyday words with a polyphone read otherwise
  surnames.txt            surnames read as surnames
  character_readings.txt  hanzi whose reading out of a phrase the sources
                          get wrong
  context_words.txt       grammatical polyphones that a neighbour decides
  goods_names.txt         goods, food and herbal medicine
  brand_names.txt         brands and shops with their own reading
  landmarks.txt           famous places and landmarks
  historical_words.txt    peoples, states and titles of history
  historical_names.txt    whole historical names read specially

Each holds '#' comment lines and lines word<TAB>syllables<TAB>attestation.
The checks: the file opens with a header comment that explains every source
abbreviation its lines cite; each word is GBK hanzi only; there is one
syllable per character, each a toneless syllable of the reading modes
(pinyin/SyllableTable.h and readings/ReadingSyllables.h, spelt as the
generator reads them: ju, qu, xu rather than jv, qv, xv; lv, nv; lue, nue);
the attestation is not empty; no word is given twice in a file, nor in two
files. A surname is one or two characters, and its syllables are the legacy
table's, which are those that tools/reading_tables/gen_reading_tables reads surnames with.
A line of character_readings.txt is one character, which may be a surname
or start a word of the other lists as well.

  check_word_lists.py [SOURCE_DIR]

prints a line per file and any errors, and exits 1 when a check fails.
"""

import os
import re
import sys
import unicodedata

FILES = ("place_names.txt", "phrase_overrides.txt", "surnames.txt",
         "character_readings.txt", "context_words.txt", "goods_names.txt",
         "brand_names.txt", "landmarks.txt", "historical_words.txt",
         "historical_names.txt")

# The source abbreviations that a line may cite; a file's header must
# mention each one its lines use.
SOURCES = ("XZQH", "XH", "CH", "SYB", "GF", "BJX", "Unihan", "kXHC1983", "kTGHZ2013",
           "kHanyuPinyin", "terra_pinyin", "pinyin_simp")


def syllables(header):
    """The syllable texts of a header's detail::S("...") entries, in order."""
    with open(header, encoding="utf-8") as f:
        return re.findall(r'detail::S\("([a-z]*)"\)', f.read())


def inventories(root):
    legacy = syllables(os.path.join(root, "pinyin", "SyllableTable.h"))
    extra = syllables(os.path.join(root, "readings", "ReadingSyllables.h"))
    if len(legacy) != 405 or len(extra) < 1:
        sys.exit("check_word_lists: cannot read the syllable tables "
                 f"({len(legacy)} legacy, {len(extra)} extra syllables)")
    # The empty entry 394 and jv, qv, xv (401-403) are never written: the
    # generator spells those syllables ju, qu, xu.
    written = {s for n, s in enumerate(legacy, 1)
               if s and not 401 <= n <= 403}
    return written, written | set(extra)


def is_gbk_hanzi(ch):
    try:
        encoded = ch.encode("gbk")
    except UnicodeEncodeError:
        return False
    return (len(encoded) == 2 and
            unicodedata.name(ch, "").startswith("CJK UNIFIED IDEOGRAPH"))


def check(path, name, valid, errors):
    words = {}
    header, in_header, cited = [], True, set()
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    for number, line in enumerate(lines, 1):
        where = f"{name}:{number}"
        if line.startswith("#"):
            if in_header:
                header.append(line)
            continue
        in_header = False
        if not line.strip():
            errors.append(f"{where}: empty line")
            continue
        columns = line.split("\t")
        if len(columns) != 3:
            errors.append(f"{where}: not word<TAB>syllables<TAB>attestation")
            continue
        word, text, attestation = columns
        if not word or not all(is_gbk_hanzi(ch) for ch in word):
            errors.append(f"{where}: not GBK hanzi only: {word!r}")
            continue
        if name == "character_readings.txt" and len(word) != 1:
            errors.append(f"{where}: not one character: {word}")
        if name == "surnames.txt" and len(word) > 2:
            errors.append(f"{where}: a surname is one or two characters: "
                          f"{word}")
        parts = text.split(" ")
        if len(parts) != len(word):
            errors.append(f"{where}: {len(parts)} syllables for the "
                          f"{len(word)} characters of {word}")
        for syllable in parts:
            if syllable not in valid:
                errors.append(f"{where}: not a syllable of the reading "
                              f"modes: {syllable!r} in {word}")
        if not attestation.strip():
            errors.append(f"{where}: no attestation for {word}")
        for source in SOURCES:
            if re.search(rf"(?<![A-Za-z_]){source}(?![A-Za-z_])",
                         attestation):
                cited.add(source)
        if word in words:
            errors.append(f"{where}: {word} given twice (line "
                          f"{words[word]} too)")
        else:
            words[word] = number
    if not header:
        errors.append(f"{name}: no header comment")
    text = "\n".join(header)
    for source in sorted(cited):
        if not re.search(rf"(?<![A-Za-z_]){source}(?![A-Za-z_])", text):
            errors.append(f"{name}: the header does not explain {source}")
    return words


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(here))
    legacy, reading = inventories(root)
    errors = []
    seen = {}
    for name in FILES:
        path = os.path.join(root, "tools", "reading_tables", "lists", name)
        if not os.path.exists(path):
            errors.append(f"{name}: missing")
            continue
        valid = legacy if name == "surnames.txt" else reading
        before = len(errors)
        words = check(path, name, valid, errors)
        # A word already in an earlier file counts against this one.
        for word in words if name != "character_readings.txt" else ():
            if word in seen:
                errors.append(f"{name}:{words[word]}: {word} is in "
                              f"{seen[word]} too")
            else:
                seen[word] = name
        print(f"{name}: {len(words)} words, "
              f"{'ok' if len(errors) == before else 'errors'}")
    for error in errors:
        print(error, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
