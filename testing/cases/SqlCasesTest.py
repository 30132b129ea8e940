"""The table of boundary cases through a database server's client: each
case's code as the server's function gives it, compared with the core's
through the C interface; a text the core refuses must fail with its byte
named from 1.

Usage: SqlCasesTest.py postgresql|mariadb LIBQORVANE CLIENT [ARGS...]

CLIENT ARGS... is the command that runs one statement given after it (psql
-Atc, mariadb -N -B -e), connected to the test's own server."""

import subprocess
import sys

import boundary_cases

dialect, library, client = sys.argv[1], sys.argv[2], sys.argv[3:]
core = boundary_cases.Core(library)


def mode_args(case):
    if case.kind == "initials":
        return "pinyin_initials", ", '%s'" % case.mode
    limit = 2**31 - 1 if case.max_len is None else case.max_len
    return "pinyin_code", ", %d, %d, '%s'" % (case.options, limit, case.mode)


def statements(case):
    """(form, SQL, whether the value is GBK) for each form the server has."""
    name, args = mode_args(case)
    hexed = case.utf8.hex()
    if dialect == "mariadb":
        # A loadable function takes the bytes of a string as UTF-8.
        yield ("string", "SELECT HEX(%s(UNHEX('%s')%s))" % (name, hexed, args),
               False)
        return
    yield ("bytea", "SELECT encode(%s(decode('%s', 'hex')%s), 'hex')"
           % (name, hexed, args), True)
    # text holds neither NUL nor invalid UTF-8 in PostgreSQL.
    if b"\0" not in case.utf8 and case.text is not None and not any(
            0xD800 <= ord(c) <= 0xDFFF for c in case.text):
        yield ("text", "SELECT encode(convert_to(%s(convert_from(decode('%s', "
               "'hex'), 'UTF8')%s), 'UTF8'), 'hex')" % (name, hexed, args),
               False)


failures = ran = 0
for case in boundary_cases.read_cases():
    if case.kind == "key":
        continue
    for form, sql, gbk in statements(case):
        ran += 1
        expected = core.code(case, case.utf8, gbk=gbk)
        run = subprocess.run(client + [sql], capture_output=True)
        out = run.stdout.decode().strip().lower()
        if expected is None:
            try:
                case.utf8.decode("utf-8")
                offset = 0
            except UnicodeDecodeError as error:
                offset = error.start
            named = "not valid UTF-8 at byte %d" % (offset + 1)
            ok = run.returncode != 0 and named in run.stderr.decode()
            problem = None if ok else "should fail naming byte %d: %r %r" % (
                offset + 1, out, run.stderr.decode())
        elif run.returncode != 0:
            problem = "failed: %s" % run.stderr.decode().strip()
        else:
            problem = (None if bytes.fromhex(out) == expected
                       else "gave %r, not %r" % (bytes.fromhex(out), expected))
        if problem:
            print("%r, %s: %s" % (case, form, problem))
            failures += 1
print("%d statements, %d failures" % (ran, failures))
sys.exit(failures != 0)
