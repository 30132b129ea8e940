#!/usr/bin/env bash
# The search by pinyin on a million names in SQLite and in PostgreSQL: the
# names of the benchmarks (build/bench/names_file, the generator of
# c_interface_bench's names file), a trigram index over their search key
# (pinyin_search_key; an FTS5 table in SQLite, pg_trgm in PostgreSQL), and
# for each query of initials the time through the index with pinyin_match
# as the recheck beside the time of pinyin_match alone over the whole
# table, with the rows each finds. Each query is rewritten for the index by
# the helper of docs/search.md. Prints the sizes, the plans, then a line
# per query and database: the median of ROUNDS runs (5 unless told).
# PostgreSQL runs in a server of its own (databases/postgresql/TestServer.sh,
# as root, since the extension goes into the server's directories).
# Usage: bench/SearchBench.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build=$(realpath "$1")
rounds=${2:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
bin=$(/usr/lib/postgresql/15/bin/pg_config --bindir)
# Queries of initials with few matches and with many, and one whose last
# hanzi takes two letters of its syllable (zh).
queries=(zgyh bjky mzy xyz bjzh)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/names_file" 1000000 "$work/names.txt"

# Each query as the application rewrites it, by the helper of
# docs/search.md: a line of the query, the FTS5 MATCH of its trigrams and
# PostgreSQL's LIKEs, tab-separated.
/usr/bin/python3 - "${queries[@]}" >"$work/queries.tsv" <<'PYTHON'
import sys
import re

HANZI = "[\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff\U00020000-\U0003ffff]"

def key_trigrams(query):
    """The trigrams of pinyin_search_key that every name the query matches
    holds, or None when the index cannot serve it: each stretch of letters
    between the query's hanzi that has no vowel gives its own."""
    stretches = re.split(HANZI, re.sub("[ ']", "", query).upper())
    trigrams = []
    for i, letters in enumerate(stretches):
        if not re.fullmatch("[B-DF-HJ-NP-TW-Z0-9]*", letters):
            continue  # a vowel, or a byte the query refuses
        if i == len(stretches) - 1:
            # The last hanzi may take the start of its syllable: ZH of 站.
            letters = re.sub("(?<=[ZCS])H$|(?<=H)NG$|(?<=N)G$|(?<=H)[MN]$", "", letters)
        if "NG" in letters or "HM" in letters:
            continue
        trigrams += [letters[j:j + 3] for j in range(len(letters) - 2)]
    return list(dict.fromkeys(trigrams)) or None

for query in sys.argv[1:]:
    trigrams = key_trigrams(query)
    print(query, " AND ".join(f'"{t}"' for t in trigrams),
          " AND ".join(f"pinyin_search_key(name) LIKE '%{t}%'" for t in trigrams), sep="\t")
PYTHON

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
  >"$work/sqlite.log" <<'PYTHON'
import os, sqlite3, sys, time
extension, work, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
queries = [line.rstrip("\n").split("\t")[:2] for line in open(f"{work}/queries.tsv")]
db = sqlite3.connect(f"{work}/search.db", isolation_level=None)
db.enable_load_extension(True)
db.load_extension(extension)
print("version", sqlite3.sqlite_version)
db.executescript("""
CREATE TABLE names (id INTEGER PRIMARY KEY, name TEXT NOT NULL,
  search_key TEXT GENERATED ALWAYS AS (pinyin_search_key(name)) VIRTUAL);
CREATE VIRTUAL TABLE names_key USING fts5(search_key, content = 'names',
  content_rowid = 'id', tokenize = 'trigram', detail = 'none');""")
with open(f"{work}/names.txt", encoding="utf-8") as names:
    db.execute("BEGIN")
    db.executemany("INSERT INTO names (name) VALUES (?)", ((line.rstrip("\n"),) for line in names))
    db.execute("COMMIT")
db.execute("VACUUM")
print("names_bytes", os.path.getsize(f"{work}/search.db"))
print("key", *db.execute("SELECT avg(length(search_key)), avg(length(CAST(name AS BLOB))) FROM names").fetchone())

def timed(sql, *parameters):
    start = time.perf_counter()
    row = db.execute(sql, parameters).fetchone()
    print("ms", round((time.perf_counter() - start) * 1000, 3))
    return row

print("building")
timed("INSERT INTO names_key (names_key) VALUES ('rebuild')")
db.execute("VACUUM")
print("indexed_bytes", os.path.getsize(f"{work}/search.db"))
indexed = """SELECT count(*) FROM names
  WHERE id IN (SELECT rowid FROM names_key WHERE names_key MATCH ?) AND pinyin_match(name, ?)"""
alone = "SELECT count(*) FROM names WHERE pinyin_match(name, ?)"
print("plan")
for sql, parameters in ((indexed, (queries[0][1], queries[0][0])), (alone, (queries[0][0],))):
    depth = {0: -1}
    for id, parent, _, detail in db.execute("EXPLAIN QUERY PLAN " + sql, parameters):
        depth[id] = depth.get(parent, -1) + 1
        print("  " * depth[id] + detail)
print("end")
for q, match in queries:
    print("query", q)
    for _ in range(rounds):
        print("rows", timed(indexed, match, q)[0])
        print("rows", timed(alone, q)[0])
PYTHON
echo "SQLite $(awk '$1 == "version" { print $2 }' "$work/sqlite.log"), a million names:" \
  "database file $(awk '$1 == "names_bytes" { printf "%.1f", $2 / 1048576 }' "$work/sqlite.log") MiB," \
  "$(awk '$1 == "indexed_bytes" { printf "%.1f", $2 / 1048576 }' "$work/sqlite.log") MiB with the FTS5 table"
awk '$1 == "key" { printf "search key %.1f bytes a name on average (the name %.1f bytes of UTF-8)\n", $2, $3 }
     /^building/ { getline; print "FTS5 table built in", $2, "ms" }' "$work/sqlite.log"
awk '/^plan$/ { on = 1; next } /^end$/ { on = 0 } on' "$work/sqlite.log"
report SQLite "$work/sqlite.log"
rm -f "$work/search.db"

# PostgreSQL: a server of its own; psql times each statement.
names=$work/names.txt
trap - EXIT
. "$here/databases/postgresql/TestServer.sh"
install_extension "$build"
start_test_server "$bin"
cp "$names" "$work/queries.tsv" "$test_work/"
rm -rf "$work"
work=$test_work
# The first query, through the index, for the plans.
IFS=$'\t' read -r first _ first_likes <"$work/queries.tsv"
{
  echo "CREATE EXTENSION qorvane_pinyin;"
  echo "CREATE EXTENSION pg_trgm;"
  echo "CREATE TABLE names (id bigserial PRIMARY KEY, name text NOT NULL);"
  echo "\\copy names (name) FROM '$work/names.txt'"
  echo "\\echo building the index"
  echo "\\timing on"
  echo "CREATE INDEX names_key ON names USING gin (pinyin_search_key(name) gin_trgm_ops);"
  echo "\\timing off"
  echo "VACUUM ANALYZE names;"
  echo "SELECT 'sizes', pg_relation_size('names') / 1048576.0, pg_relation_size('names_key') / 1048576.0;"
  echo "\\echo plan"
  echo "EXPLAIN (ANALYZE, COSTS OFF) SELECT count(*) FROM names WHERE $first_likes AND pinyin_match(name, '$first');"
  echo "EXPLAIN (ANALYZE, COSTS OFF) SELECT count(*) FROM names WHERE pinyin_match(name, '$first');"
  echo "SET max_parallel_workers_per_gather = 0;"
  echo "EXPLAIN (ANALYZE, COSTS OFF) SELECT count(*) FROM names WHERE pinyin_match(name, '$first');"
  echo "RESET max_parallel_workers_per_gather;"
  echo "\\echo end"
  while IFS=$'\t' read -r q _ likes; do
    echo "\\echo query $q"
    for ((r = 0; r < rounds; ++r)); do
      echo "\\timing on"
      echo "SELECT 'rows', count(*) FROM names WHERE $likes AND pinyin_match(name, '$q');"
      echo "SELECT 'rows', count(*) FROM names WHERE pinyin_match(name, '$q');"
      echo "\\timing off"
    done
  done <"$work/queries.tsv"
} >"$work/postgresql.sql"
test_psql -d postgres -v ON_ERROR_STOP=1 -At -F ' ' -f "$work/postgresql.sql" |
  awk '/^Time:/ { print "ms", $2; next } { print }' >"$work/postgresql.log"
awk '$1 == "sizes" { printf "PostgreSQL 15, a million names: table %.1f MiB, index %.1f MiB\n", $2, $3 }
     /^building/ { getline; print "index built in", $2, "ms" }' "$work/postgresql.log"
awk '/^plan$/ { on = 1; next } /^end$/ { on = 0 } on' "$work/postgresql.log"
report PostgreSQL "$work/postgresql.log"
