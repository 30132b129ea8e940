"""Checks that README.md shows each example of bindings/*/examples as it is,
so that the examples the install test runs are the ones a reader copies."""

import glob
import os
import sys

source = sys.argv[1]
with open(os.path.join(source, "README.md"), encoding="utf-8") as file:
    readme = file.read()
language = {".cpp": "cpp", ".c": "c", ".py": "python", ".txt": "cmake",
            ".mjs": "js", ".java": "java", ".cs": "csharp"}
# A folder there holds a larger program, which the README only names.
examples = sorted(path for path in glob.glob(os.path.join(source, "bindings/*/examples/*"))
                  if os.path.isfile(path))
missing = []
for path in examples:
    with open(path, encoding="utf-8") as file:
        text = file.read()
    block = "```" + language[os.path.splitext(path)[1]] + "\n" + text + "```\n"
    if block not in readme:
        missing.append(os.path.relpath(path, source))
for path in missing:
    print(f"README.md does not show {path} as it is")
print(f"{len(examples) - len(missing)} passed, {len(missing)} failed")
sys.exit(1 if missing or not examples else 0)
