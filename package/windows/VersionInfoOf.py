#!/usr/bin/python3
"""Prints the strings of a Windows program's or DLL's version resource,
one KEY=VALUE a line (FileVersion=1.0.0), or nothing when it has none.

Usage: VersionInfoOf.py FILE
"""
import sys

KEYS = ["CompanyName", "FileDescription", "FileVersion", "InternalName",
        "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion"]


def strings(data):
    # The resource's String blocks: the key in UTF-16 with its NUL, padding
    # to a 32-bit boundary, then the value with its NUL.
    found = {}
    start = data.find("StringFileInfo".encode("utf-16-le"))
    if start < 0:
        return found
    for key in KEYS:
        pattern = (key + "\0").encode("utf-16-le")
        at = data.find(pattern, start)
        if at < 0:
            continue
        at += len(pattern)
        while data[at:at + 2] == b"\0\0":
            at += 2
        end = at
        while data[end:end + 2] != b"\0\0":
            end += 2
        found[key] = data[at:end].decode("utf-16-le")
    return found


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for key, value in strings(open(sys.argv[1], "rb").read()).items():
        print(f"{key}={value}")
