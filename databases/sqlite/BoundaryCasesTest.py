"""The table of boundary cases through the SQLite extension, from Python's
sqlite3: TEXT (its bytes as they are, invalid UTF-8 too, through CAST of a
BLOB) and BLOB (GBK), each result compared with the core's through the C
interface; an invalid text must fail with the byte named from 1.

Usage: BoundaryCasesTest.py EXTENSION LIBQORVANE"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "testing", "cases"))
import boundary_cases  # noqa: E402

extension, library = sys.argv[1], sys.argv[2]
core = boundary_cases.Core(library)
db = sqlite3.connect(":memory:")
db.enable_load_extension(True)
db.load_extension(extension.removesuffix(".so"))
db.text_factory = bytes


def call(case, value_sql):
    if case.kind == "initials":
        return "pinyin_initials(%s, ?)" % value_sql, (case.mode,)
    if case.kind == "code":
        return ("pinyin_code(%s, ?, ?, ?)" % value_sql,
                (case.options, 2**31 - 1 if case.max_len is None else case.max_len,
                 case.mode))
    return "pinyin_search_key(%s)" % value_sql, ()


failures = 0
cases = boundary_cases.read_cases()
for case in cases:
    for form, value_sql in (("text", "CAST(? AS TEXT)"), ("blob", "?")):
        sql, rest = call(case, value_sql)
        gbk = form == "blob"
        expected = core.code(case, case.utf8, gbk=gbk)
        try:
            got = db.execute("SELECT " + sql, (case.utf8,) + rest).fetchone()[0]
            problem = None if got == expected else "gave %r, not %r" % (got, expected)
        except sqlite3.OperationalError as error:
            offset = None
            try:
                case.utf8.decode("utf-8")
            except UnicodeDecodeError as e:
                offset = e.start
            named = "the text is not valid UTF-8 at byte %d" % (
                (offset or 0) + 1)
            problem = (None if expected is None and named in str(error)
                       else "failed: %s" % error)
        if problem:
            print("%r, %s: %s" % (case, form, problem))
            failures += 1
print("%d cases as TEXT and BLOB, %d failures" % (len(cases), failures))
sys.exit(failures != 0)
