"""pinyincode --csv and --tsv read each row's fields as Python's csv module
reads the same bytes (its default dialect, which is how Excel writes CSV),
and write every row back with one more field: the code of field 1.

Usage: CsvAsPythonTest.py PINYINCODE"""

import csv
import io
import subprocess
import sys

pinyincode = sys.argv[1]

# Rows that spreadsheets and plain lists hold; each with its delimiter.
CASES = [
    (",", '"特价"苹果\n'),
    (",", '"特价"苹果,1\n'),
    (",", '"x" ,1\n'),
    (",", 'a"b,c\n'),
    (",", '"a""b",c\r\n'),
    (",", '"苹果\r\n红",2\r\n'),
    (",", '"a"b"c",d\n'),
    (",", 'x,"y"z,w\n'),
    (",", '"",1\n'),
    (",", '""""\n'),
    (",", ' "中国",1\n'),
    ("\t", "苹果\n\"特价\"苹果\n梨 \"大\"\n\"\"\n橙\t1\n"),
    ("\t", '"北京\t烤鸭"\t3\n'),
]


def code_of(text):
    """The initials code of one text, from the command's TEXT form."""
    out = subprocess.run([pinyincode, "--", text], capture_output=True,
                         check=True).stdout.decode("utf-8")
    return out[:-1]  # its LF


failures = 0
for delimiter, text in CASES:
    flag = "--csv" if delimiter == "," else "--tsv"
    run = subprocess.run([pinyincode, flag], input=text.encode("utf-8"),
                         capture_output=True)
    expected = [row + [code_of(row[0] if row else "")]
                for row in csv.reader(io.StringIO(text, newline=""),
                                      delimiter=delimiter)]
    written = list(csv.reader(io.StringIO(run.stdout.decode("utf-8"),
                                          newline=""), delimiter=delimiter))
    # A blank line is a row of one empty field here; Python gives none.
    expected = [row if row != [""] else ["", ""] for row in expected]
    if run.returncode != 0 or written != expected or run.stderr:
        failures += 1
        print(f"FAILED {flag} {text!r}: wrote {written!r}, "
              f"Python reads {expected!r}; status {run.returncode}, "
              f"{run.stderr.decode('utf-8')!r}")

# A quote really left open: reported, and every row before it coded.
run = subprocess.run([pinyincode, "--csv"], input='中,1\n"国,2\n给,3'.encode(),
                     capture_output=True)
if run.returncode != 1 or run.stdout.decode() != '中,1,Z\n"国,2\n给,3' or \
        b"row 2: quote not closed at the end of the input" not in run.stderr:
    failures += 1
    print(f"FAILED open quote: {run!r}")

print(f"{len(CASES) + 1 - failures} passed, {failures} failed")
sys.exit(1 if failures else 0)
