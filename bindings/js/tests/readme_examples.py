"""readme_examples.py README DIR: writes each ```js block of README that
prints (console.log) into DIR, as example-N.mjs where it imports and as
example-N.cjs otherwise, exactly as written, and the comments of its
console.log lines, which say what each prints, as example-N.expected.
Prints the names of the examples written."""
import pathlib
import re
import sys

readme, folder = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
blocks = re.findall(r"^```js\n(.*?)^```$", readme.read_text(), re.S | re.M)
written = 0
for number, block in enumerate(blocks, 1):
    if "console.log" not in block:
        continue
    kind = "mjs" if re.search(r"^import ", block, re.M) else "cjs"
    name = f"example-{number}.{kind}"
    (folder / name).write_text(block)
    expected = [line.rsplit("// ", 1)[1] for line in block.splitlines()
                if line.lstrip().startswith("console.log") and "// " in line]
    (folder / f"example-{number}.expected").write_text("\n".join(expected) + "\n")
    print(name)
    written += 1
if written == 0:
    sys.exit(f"{readme}: no example that prints")
