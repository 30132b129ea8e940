"""Checks the READMEs' examples against what they show.

Each example of bindings/*/examples must appear in README.md and in
README.zh-CN.md as it is, so that the examples the install and package
tests run are the ones a reader copies; the Chinese page must show the
same code blocks as the English one, in the same order; and each shell
block written as a transcript ("$ command", then its output) is run in an
empty folder with this build's pinyincode first on the PATH, each command's
output compared with the lines the block shows under it.

  ReadmeExamplesTest.py SOURCE_DIR [PINYINCODE]
"""

import glob
import os
import re
import subprocess
import sys
import tempfile

source = sys.argv[1]
pinyincode = sys.argv[2] if len(sys.argv) > 2 else None
pages = {name: open(os.path.join(source, name), encoding="utf-8").read()
         for name in ("README.md", "README.zh-CN.md")}
language = {".cpp": "cpp", ".c": "c", ".py": "python", ".txt": "cmake",
            ".mjs": "js", ".java": "java", ".cs": "csharp"}
passed, failures = 0, []

# A folder there holds a larger program, which the README only names.
examples = sorted(path for path in glob.glob(os.path.join(source, "bindings/*/examples/*"))
                  if os.path.isfile(path))
for path in examples:
    with open(path, encoding="utf-8") as file:
        block = "```" + language[os.path.splitext(path)[1]] + "\n" + file.read() + "```\n"
    for name, text in pages.items():
        if block in text:
            passed += 1
        else:
            failures.append(f"{name} does not show {os.path.relpath(path, source)} as it is")

blocks = {name: re.findall(r"^```[a-z]*\n.*?^```\n", text, re.S | re.M)
          for name, text in pages.items()}
if blocks["README.md"] == blocks["README.zh-CN.md"]:
    passed += 1
else:
    failures.append("README.zh-CN.md does not show the code blocks of README.md, in their order")


def transcripts(text):
    """The commands of the shell transcripts, each with the output shown."""
    for block in re.findall(r"^```sh\n(.*?)^```\n", text, re.S | re.M):
        lines = block.split("\n")[:-1]
        if not lines or not lines[0].startswith("$ "):
            continue
        steps = []
        for line in lines:
            if line.startswith("$ "):
                steps.append((line[2:], []))
            else:
                steps[-1][1].append(line)
        yield steps


if pinyincode:
    for steps in transcripts(pages["README.md"]):
        with tempfile.TemporaryDirectory() as folder:
            env = {"PATH": os.path.dirname(os.path.abspath(pinyincode)) + ":/usr/bin:/bin",
                   "LANG": "C.UTF-8", "HOME": folder}
            for command, shown in steps:
                done = subprocess.run(["sh", "-c", command], cwd=folder, env=env,
                                      capture_output=True, text=True, encoding="utf-8")
                got = done.stdout.rstrip("\n").split("\n") if done.stdout else []
                if done.returncode == 0 and got == shown:
                    passed += 1
                else:
                    failures.append(f"README.md: $ {command}\n  shows: {shown}\n  gives: {got}"
                                    f" (status {done.returncode}) {done.stderr.strip()}")

for failure in failures:
    print(failure)
print(f"{passed} passed, {len(failures)} failed")
sys.exit(1 if failures or not examples else 0)
