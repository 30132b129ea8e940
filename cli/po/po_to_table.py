#!/usr/bin/python3
"""Writes the translations of a .po file as C++ table rows,
{"english", "chinese"}, for the catalogue compiled into pinyincode.exe.
Usage: po_to_table.py zh_CN.po MessageCatalog.inc"""
import ast
import sys


def entries(path):
    """(msgid, msgstr) of each translated entry, fuzzy ones left out."""
    entry, key, fuzzy = {}, None, False
    with open(path, encoding="utf-8") as po:
        for line in list(po) + ["\n"]:
            line = line.strip()
            if not line:
                if entry.get("msgid") and entry.get("msgstr") and not fuzzy:
                    yield entry["msgid"], entry["msgstr"]
                entry, key, fuzzy = {}, None, False
            elif line.startswith("#,") and "fuzzy" in line:
                fuzzy = True
            elif line.startswith("#"):
                continue
            elif line.startswith('"'):
                entry[key] += ast.literal_eval(line)
            else:
                key, _, text = line.partition(" ")
                entry[key] = ast.literal_eval(text)


def cpp(text):
    return '"' + "".join(
        {"\\": "\\\\", '"': '\\"', "\n": "\\n", "\t": "\\t"}.get(c, c)
        for c in text) + '"'


def main():
    po, out = sys.argv[1], sys.argv[2]
    rows = [f"    {{{cpp(english)}, {cpp(chinese)}}},\n"
            for english, chinese in entries(po)]
    with open(out, "w", encoding="utf-8") as table:
        table.write(f"// Made from {po} by po_to_table.py; do not edit.\n")
        table.writelines(rows)


main()
