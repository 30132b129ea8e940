#!/usr/bin/env bash
# The SQLite extension in Debian's real sqlite3 shell and Python's sqlite3:
# each sql/NAME.sql runs in a fresh database and its transcript must equal
# expected/NAME.out; then a million names go into a table with a generated
# code column and every code must equal the one pinyincode gives.
# Usage: SqliteTest.sh EXTENSION PINYINCODE
set -uo pipefail
extension=$(realpath "$1")
pinyincode=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$here/../../testing/Check.sh"

# The sql files load ./libqorvane_sqlite, as a user would beside the file,
# with the entry point that SQLite derives from the name. stdout unbuffered
# keeps the errors on stderr in their place in the transcript.
cd "$(dirname "$extension")" || exit 1
for sql in "$here"/sql/*.sql; do
  name=$(basename "$sql" .sql)
  stdbuf -o0 sqlite3 -batch "$work/$name.db" <"$sql" >"$work/$name.out" 2>&1
  if diff -u "$here/expected/$name.out" "$work/$name.out" >"$work/$name.diff"; then
    echo "ok: $name.sql"
  else
    cat "$work/$name.diff"
    echo "FAILED: $name.sql"
    failures=$((failures + 1))
  fi
done

# A program through libsqlite3: Python's sqlite3 module.
check "Python's load_extension" /usr/bin/python3 - "$extension" <<'PYTHON'
import sqlite3, sys
connection = sqlite3.connect(":memory:")
connection.enable_load_extension(True)
connection.load_extension(sys.argv[1].removesuffix(".so"))
row = connection.execute(
    "SELECT pinyin_initials('中国'), pinyin_code(?, 1), pinyin_initials(?)",
    ("中国", "中国".encode("gbk"))).fetchone()
sys.exit(row != ("ZG", "ZHONGGUO", b"ZG"))
PYTHON
# The parsed query is kept with the statement while its parameter stays
# bound, and must go when another query is bound to the same statement.
check "pinyin_match with a query bound again" /usr/bin/python3 - "$extension" <<'PYTHON'
import sqlite3, sys
connection = sqlite3.connect(":memory:")
connection.enable_load_extension(True)
connection.load_extension(sys.argv[1].removesuffix(".so"))
connection.execute("CREATE TABLE shops (name TEXT)")
connection.executemany("INSERT INTO shops VALUES (?)",
                       [("中国银行",), ("北京烤鸭",), ("重庆火锅",), ("北京站",)])
search = "SELECT group_concat(name) FROM shops WHERE pinyin_match(name, ?)"
found = [connection.execute(search, (query,)).fetchone()[0]
         for query in ("bj", "zgyh", "bj", "cqhg")]
sys.exit(found != ["北京烤鸭,北京站", "中国银行", "北京烤鸭,北京站", "重庆火锅"])
PYTHON

# A million names of two to five hanzi from all of the CJK block, some with
# a number after them, inserted in one statement.
sqlite3 -batch "$work/million.db" >"$work/million.log" 2>&1 <<SQL
.load ./libqorvane_sqlite
CREATE TABLE goods (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  code TEXT COLLATE NOCASE GENERATED ALWAYS AS (pinyin_initials(name)) STORED
);
CREATE INDEX goods_code ON goods (code);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)
INSERT INTO goods (name)
  SELECT substr(char(19968 + i * 7 % 20902, 19968 + i * 7919 % 20902,
                     19968 + i * 104729 % 20902, 19968 + i * 1299709 % 20902,
                     19968 + i * 15485863 % 20902), 1, 2 + i % 4)
         || CASE WHEN i % 5 = 0 THEN ' ' || i ELSE '' END
    FROM n;
SQL
check "a million names inserted" \
  [ "$(sqlite3 "$work/million.db" 'SELECT count(*) FROM goods' 2>&1)" = 1000000 ]
expected=$(sqlite3 "$work/million.db" 'SELECT name FROM goods ORDER BY id' | "$pinyincode" | md5sum)
actual=$(sqlite3 "$work/million.db" 'SELECT code FROM goods ORDER BY id' | md5sum)
check "a million codes equal pinyincode's" [ "$actual" = "$expected" ]
cat "$work/million.log"

[ "$failures" -eq 0 ]
