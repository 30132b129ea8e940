#!/usr/bin/env bash
# The search by pinyin on a million names in SQLite and in PostgreSQL: the
# names of the benchmarks (build/bench/names_file, the generator of
# c_interface_bench's names file), a trigram index over the initials of
# every reading (an FTS5 table in SQLite, pg_trgm in PostgreSQL), and for
# each query of initials the time through the index with pinyin_match as
# the recheck beside the time of pinyin_match alone over the whole table,
# with the rows each finds. Prints the plans, then a line per query and
# database: the median of ROUNDS runs (5 unless told); for SQLite also how
# many names pinyin_match alone finds that the index does not.
# PostgreSQL runs in a server of its own (databases/postgresql/TestServer.sh,
# as root, since the extension goes into the server's directories).
# Usage: bench/SearchBench.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build=$(realpath "$1")
rounds=${2:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
bin=$(/usr/lib/postgresql/15/bin/pg_config --bindir)
# Queries of initials with few matches and with many, and one of two
# letters, which a trigram index cannot serve.
queries=(zgyh bjky mzy xyz zg)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/names_file" 1000000 "$work/names.txt"

# The median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# report DATABASE LOG: a line per query from the log's "query Q" markers,
# each followed by the rows and times of ROUNDS indexed runs, then of
# ROUNDS full scans (times in ms, one a line after "ms ").
report() {
  local q
  for q in "${queries[@]}"; do
    awk -v q="$q" '$1 == "query" { on = $2 == q; next } on' "$2" >"$work/$q.log"
    awk -v db="$1" -v q="$q" -v indexed="$(awk '$1 == "ms" && ++n % 2 == 1 { print $2 }' "$work/$q.log" | median)" \
        -v full="$(awk '$1 == "ms" && ++n % 2 == 0 { print $2 }' "$work/$q.log" | median)" \
        -v rows_indexed="$(awk '$1 == "rows" { print $2; exit }' "$work/$q.log")" \
        -v rows_full="$(awk '$1 == "rows" { n++; if (n == 2) { print $2; exit } }' "$work/$q.log")" 'BEGIN {
      printf "%-10s %-5s index %8.2f ms %6d rows | pinyin_match alone %8.2f ms %6d rows\n",
        db, q, indexed, rows_indexed, full, rows_full }'
  done
}

# SQLite: a database file with the defaults, through Python's sqlite3 (the
# same libsqlite3 as the shell), whose clock tells apart the queries of
# less than the shell timer's millisecond. The names go in, then the FTS5
# table over their virtual column is built.
/usr/bin/python3 - "$build/databases/sqlite/libqorvane_sqlite" "$work" "$rounds" \
  "${queries[@]}" >"$work/sqlite.log" <<'PYTHON'
import sqlite3, sys, time
extension, work, rounds, queries = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
db = sqlite3.connect(f"{work}/search.db", isolation_level=None)
db.enable_load_extension(True)
db.load_extension(extension)
print("version", sqlite3.sqlite_version)
db.executescript("""
CREATE TABLE names (id INTEGER PRIMARY KEY, name TEXT NOT NULL,
  initials TEXT GENERATED ALWAYS AS (pinyin_initials(name, 'all')) VIRTUAL);
CREATE VIRTUAL TABLE names_initials USING fts5(initials, content = 'names',
  content_rowid = 'id', tokenize = 'trigram');""")
with open(f"{work}/names.txt", encoding="utf-8") as names:
    db.execute("BEGIN")
    db.executemany("INSERT INTO names (name) VALUES (?)", ((line.rstrip("\n"),) for line in names))
    db.execute("COMMIT")

def timed(sql, *parameters):
    start = time.perf_counter()
    row = db.execute(sql, parameters).fetchone()
    print("ms", round((time.perf_counter() - start) * 1000, 3))
    return row

print("building")
timed("INSERT INTO names_initials (names_initials) VALUES ('rebuild')")
db.execute("VACUUM")
indexed = """SELECT count(*) FROM names
  WHERE id IN (SELECT rowid FROM names_initials WHERE initials LIKE ?) AND pinyin_match(name, ?)"""
alone = "SELECT count(*) FROM names WHERE pinyin_match(name, ?)"
print("plan")
for sql, parameters in ((indexed, ("%ZGYH%", "zgyh")), (alone, ("zgyh",))):
    depth = {0: -1}
    for id, parent, _, detail in db.execute("EXPLAIN QUERY PLAN " + sql, parameters):
        depth[id] = depth.get(parent, -1) + 1
        print("  " * depth[id] + detail)
print("end")
# The names that pinyin_match finds and the index does not, and of those
# the ones whose 16 codes, all that the 'all' mode gives, may have left out
# the combination.
print("missed")
for q in queries:
    missed, capped = db.execute("""SELECT count(*),
        count(*) FILTER (WHERE length(initials) - length(replace(initials, ',', '')) = 15)
      FROM names WHERE pinyin_match(name, ?) AND initials NOT LIKE ?""", (q, f"%{q.upper()}%")).fetchone()
    print(q, missed, capped)
print("end")
for q in queries:
    print("query", q)
    for _ in range(rounds):
        print("rows", timed(indexed, f"%{q.upper()}%", q)[0])
        print("rows", timed(alone, q)[0])
PYTHON
echo "SQLite $(awk '$1 == "version" { print $2 }' "$work/sqlite.log"), a million names," \
  "database file $(($(stat -c %s "$work/search.db") / 1048576)) MiB with the FTS5 table"
awk '/^building/ { getline; print "FTS5 table built in", $2, "ms" }' "$work/sqlite.log"
awk '/^plan$/ { on = 1; next } /^end$/ { on = 0 } on' "$work/sqlite.log"
report SQLite "$work/sqlite.log"
awk '/^missed$/ { on = 1; next } /^end$/ { on = 0 } on {
  print "  " $1 ": pinyin_match alone finds", $2, "names that the index does not,", $3, "of them with 16 codes" }' \
  "$work/sqlite.log"
rm -f "$work/search.db"

# PostgreSQL: a server of its own; psql times each statement.
names=$work/names.txt
trap - EXIT
. "$here/databases/postgresql/TestServer.sh"
install_extension "$build"
start_test_server "$bin"
cp "$names" "$test_work/names.txt"
rm -rf "$work"
work=$test_work
{
  echo "CREATE EXTENSION qorvane_pinyin;"
  echo "CREATE EXTENSION pg_trgm;"
  echo "CREATE TABLE names (id bigserial PRIMARY KEY, name text NOT NULL);"
  echo "\\copy names (name) FROM '$work/names.txt'"
  echo "\\echo building the index"
  echo "\\timing on"
  echo "CREATE INDEX names_initials ON names USING gin (pinyin_initials(name, 'all') gin_trgm_ops);"
  echo "\\timing off"
  echo "VACUUM ANALYZE names;"
  echo "SELECT 'sizes', pg_relation_size('names') / 1048576, pg_relation_size('names_initials') / 1048576;"
  echo "\\echo plan"
  echo "EXPLAIN (ANALYZE, COSTS OFF) SELECT count(*) FROM names
    WHERE pinyin_initials(name, 'all') ILIKE '%ZGYH%' AND pinyin_match(name, 'zgyh');"
  echo "EXPLAIN (ANALYZE, COSTS OFF) SELECT count(*) FROM names WHERE pinyin_match(name, 'zgyh');"
  echo "SET max_parallel_workers_per_gather = 0;"
  echo "EXPLAIN (ANALYZE, COSTS OFF) SELECT count(*) FROM names WHERE pinyin_match(name, 'zgyh');"
  echo "RESET max_parallel_workers_per_gather;"
  echo "EXPLAIN (COSTS OFF) SELECT count(*) FROM names
    WHERE pinyin_initials(name, 'all') ILIKE '%ZG%' AND pinyin_match(name, 'zg');"
  echo "\\echo end"
  for q in "${queries[@]}"; do
    echo "\\echo query $q"
    for ((r = 0; r < rounds; ++r)); do
      echo "\\timing on"
      echo "SELECT 'rows', count(*) FROM names
        WHERE pinyin_initials(name, 'all') ILIKE '%${q^^}%' AND pinyin_match(name, '$q');"
      echo "SELECT 'rows', count(*) FROM names WHERE pinyin_match(name, '$q');"
      echo "\\timing off"
    done
  done
} >"$work/postgresql.sql"
test_psql -d postgres -v ON_ERROR_STOP=1 -At -F ' ' -f "$work/postgresql.sql" |
  awk '/^Time:/ { print "ms", $2; next } { print }' >"$work/postgresql.log"
awk '$1 == "sizes" { print "PostgreSQL 15, a million names: table", $2, "MiB, index", $3, "MiB" }
     /^building/ { getline; print "index built in", $2, "ms" }' "$work/postgresql.log"
awk '/^plan$/ { on = 1; next } /^end$/ { on = 0 } on' "$work/postgresql.log"
report PostgreSQL "$work/postgresql.log"
