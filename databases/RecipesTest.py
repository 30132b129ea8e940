"""Runs the SQL blocks of the given Markdown pages on a real database, as
a reader would paste each one, and checks the results their comments show.

A block belongs to the database that the nearest heading above it names
(SQLite, PostgreSQL, MariaDB), or a paragraph that starts with its name in
bold; a block without one is an error. Each block runs whole, in a fresh database,
its statements in order, and stops at the first error. A query (SELECT,
WITH, VALUES) must end its last line with a comment of its result: its rows
joined by ", ", each row's columns by "|", or "(no rows)"; it is compared
with what the client printed for that statement. A comment after any other
statement is prose.

  RecipesTest.py ENGINE CLIENT... -- PAGE...
where ENGINE is sqlite, postgresql or mariadb and CLIENT the command that
runs SQL from standard input in database DB (the word {db} in it is
replaced), printing rows unaligned without a header: `sqlite3 -bail
-batch`, `psql -X -q -A -t -v ON_ERROR_STOP=1 -d {db}`, `mariadb -N -B
--database={db}`.
"""

import re
import sqlite3
import subprocess
import sys

ENGINES = {"sqlite": "SQLite", "postgresql": "PostgreSQL", "mariadb": "MariaDB"}
QUERY = re.compile(r"^\s*(SELECT|WITH|VALUES)\b", re.IGNORECASE)
RESULT = re.compile(r";\s*--\s?(.*)$")


def blocks(page):
    """The SQL blocks of a page: (line, database, text)."""
    engine = None
    lines = open(page, encoding="utf-8").read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("#") or line.startswith("**"):
            named = [key for key, name in ENGINES.items() if name in line]
            engine = named[0] if len(named) == 1 else engine
        if line.strip() == "```sql":
            start = i + 1
            i += 1
            while lines[i].strip() != "```":
                i += 1
            yield start + 1, engine, lines[start:i]
        i += 1


def complete(engine, text):
    """Whether text ends a statement: SQLite's own rule (a trigger's body
    runs to END), else a line that ends with a semicolon before its comment."""
    if engine == "sqlite":
        return sqlite3.complete_statement(text)
    last = text.split("\n")[-1]
    return re.search(r";\s*(--.*)?$", last) is not None and not last.lstrip().startswith("--")


def statements(engine, lines):
    """The statements of a block: (text, expected result or None). A line
    of the SQLite shell's own commands (.load) is a statement of its own."""
    found, pending = [], []
    for line in lines:
        if not pending and line.startswith("."):
            found.append((line, None))
            continue
        pending.append(line)
        text = "\n".join(pending)
        if complete(engine, text):
            result = RESULT.search(pending[-1])
            expected = result.group(1).strip() if result else None
            found.append((text, expected))
            pending = []
    if "\n".join(pending).strip():
        found.append(("\n".join(pending), None))
    return found


def marker(engine, n):
    return f"\\echo @@@ {n}" if engine == "postgresql" else f"SELECT '@@@ {n}';"


def run(engine, client, database, items):
    script = []
    for n, (text, _) in enumerate(items):
        script += [text, marker(engine, n)]
    command = [word.replace("{db}", database) for word in client]
    done = subprocess.run(command, input="\n".join(script) + "\n", capture_output=True,
                          text=True, encoding="utf-8")
    outputs, current = {}, []
    for line in done.stdout.split("\n"):
        found = re.fullmatch(r"@@@ (\d+)", line)
        if found:
            outputs[int(found.group(1))] = current
            current = []
        else:
            current.append(line)
    return done, outputs


def main():
    engine = sys.argv[1]
    split = sys.argv.index("--")
    client, pages = sys.argv[2:split], sys.argv[split + 1:]
    setup = {"postgresql": "CREATE DATABASE {db};", "mariadb": "CREATE DATABASE {db};"}
    passed = failed = 0
    number = 0
    for page in pages:
        for line, block_engine, lines in blocks(page):
            if block_engine is None:
                print(f"{page}:{line}: a SQL block under no heading that names its database")
                failed += 1
                continue
            if block_engine != engine:
                continue
            number += 1
            where = f"{page}:{line}"
            database = f"recipe_{number}"
            if engine in setup:
                admin = [w.replace("{db}", "postgres" if engine == "postgresql" else "mysql")
                         for w in client]
                subprocess.run(admin, input=setup[engine].replace("{db}", database),
                               check=True, text=True, capture_output=True)
            items = statements(engine, lines)
            done, outputs = run(engine, client, database, items)
            problems = []
            for n, (text, expected) in enumerate(items):
                if n not in outputs:
                    problems.append(f"stopped at: {text.strip()}\n{done.stderr.strip()}")
                    break
                rows = [row.replace("\t", "|") for row in outputs[n] if row != ""]
                if QUERY.match(text.lstrip("\n")) or (
                        engine == "sqlite" and text.lstrip().upper().startswith("SELECT")):
                    if expected is None:
                        problems.append(f"a query without its result in a comment: {text.strip()}")
                    elif (", ".join(rows) if rows else "(no rows)") != expected:
                        problems.append(f"{text.strip()}\n  shows: {expected}\n  gives: "
                                        f"{', '.join(rows) if rows else '(no rows)'}")
                elif rows:
                    problems.append(f"{text.strip()}\n  printed: {', '.join(rows)}")
            if done.returncode != 0 and not problems:
                problems.append(f"the client failed: {done.stderr.strip()}")
            if problems:
                failed += 1
                print(f"{where}: {ENGINES[engine]} block")
                for problem in problems:
                    print("  " + problem.replace("\n", "\n  "))
            else:
                passed += 1
                print(f"{where}: {ENGINES[engine]} block as shown")
    print(f"{passed} passed, {failed} failed")
    sys.exit(1 if failed or not passed else 0)


main()
