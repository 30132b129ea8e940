#!/usr/bin/env bash
# Rows a second for a bulk insert of a million names in SQLite and in
# PostgreSQL: into a table of plain names, into one with a stored generated
# column of the database's own (the first two characters of the name: what
# any stored column costs), and into one with the generated code column.
# Each insert takes its names from a table filled beforehand, in one
# statement, the quickest insert there is; each variant runs
# ROUNDS times (3 unless told), the variants in turn, and the median counts.
# PostgreSQL runs in a server of its own (databases/postgresql/TestServer.sh,
# as root, since the extension goes into the server's directories).
# Usage: bench/DatabaseBench.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build=$(realpath "$1")
rounds=${2:-3}
here=$(cd "$(dirname "$0")/.." && pwd)
sqlite_extension=$build/databases/sqlite/libqorvane_sqlite
bin=$(/usr/lib/postgresql/15/bin/pg_config --bindir)

# The names of the tests: two to five hanzi from all of the CJK block, every
# fifth with a number after it.
names_select() { # names_select CHR_FUNCTION
  cat <<SQL
substr($1(19968 + i * 7 % 20902) || $1(19968 + i * 7919 % 20902)
       || $1(19968 + i * 104729 % 20902) || $1(19968 + i * 1299709 % 20902)
       || $1(19968 + i * 15485863 % 20902), 1, 2 + i % 4)
  || CASE WHEN i % 5 = 0 THEN ' ' || i ELSE '' END
SQL
}

tables=(plain substr code)
create_table() { # create_table VARIANT: its CREATE statement
  case $1 in
  plain) echo "CREATE TABLE goods (id INTEGER PRIMARY KEY, name TEXT NOT NULL);" ;;
  substr) echo "CREATE TABLE goods (id INTEGER PRIMARY KEY, name TEXT NOT NULL,
    code TEXT GENERATED ALWAYS AS (substr(name, 1, 2)) STORED);" ;;
  code) echo "CREATE TABLE goods (id INTEGER PRIMARY KEY, name TEXT NOT NULL,
    code TEXT GENERATED ALWAYS AS (pinyin_initials(name)) STORED);" ;;
  esac
}

# median VARIANT TIMES...: the median of a variant's times, from the times
# in the order they ran (round by round, the variants in turn).
median() {
  local v=$1 r; shift
  local times=("$@")
  for ((r = 0; r < rounds; ++r)); do echo "${times[r * ${#tables[@]} + v]}"; done |
    sort -g | sed -n "$(((rounds + 1) / 2))p"
}

# report DATABASE: a line per variant from the arrays wall and cpu, its
# median elapsed and processor time and how much more than plain names.
report() {
  local labels=("plain names" "substr(name) column" "pinyin_initials column")
  local v w c base_w base_c
  for ((v = 0; v < ${#tables[@]}; ++v)); do
    w=$(median "$v" "${wall[@]}")
    c=$(median "$v" "${cpu[@]}")
    [ "$v" -eq 0 ] && base_w=$w base_c=$c
    awk -v db="$1" -v what="${labels[v]}" -v w="$w" -v c="$c" -v bw="$base_w" -v bc="$base_c" 'BEGIN {
      printf "%-10s %-23s %6.3f s %8.0f rows/s %+6.1f %% | CPU %6.3f s %8.0f rows/s %+6.1f %%\n",
        db, what, w, 1e6 / w, 100 * (w / bw - 1), c, 1e6 / c, 100 * (c / bc - 1) }'
  done
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# SQLite: a database file with the defaults, the insert timed by the shell.
{
  echo ".load $sqlite_extension"
  echo "CREATE TABLE names (name TEXT NOT NULL);"
  echo "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)"
  echo "INSERT INTO names SELECT $(names_select char) FROM n;"
  for ((r = 0; r < rounds; ++r)); do
    for table in "${tables[@]}"; do
      create_table "$table"
      echo ".timer on"
      echo "INSERT INTO goods (name) SELECT name FROM names;"
      echo ".timer off"
      echo "DROP TABLE goods;"
    done
  done
} >"$work/sqlite.sql"
sqlite3 -batch "$work/bench.db" <"$work/sqlite.sql" >"$work/sqlite.log"
mapfile -t wall < <(awk '/^Run Time/ { print $4 }' "$work/sqlite.log")
mapfile -t cpu < <(awk '/^Run Time/ { print $6 + $8 }' "$work/sqlite.log")
report SQLite

# PostgreSQL: a server of its own, the insert timed by psql, and the
# processor time of the server process that runs it read from /proc before
# and after (in clock ticks).
trap - EXIT
rm -rf "$work"
. "$here/databases/postgresql/TestServer.sh"
install_extension "$build"
start_test_server "$bin"
{
  echo "CREATE EXTENSION qorvane_pinyin;"
  echo "CREATE TABLE names (name text NOT NULL);"
  echo "INSERT INTO names SELECT $(names_select 'chr') FROM generate_series(1::bigint, 1000000) AS i;" |
    sed 's/chr(\([^)]*\))/chr((\1)::int)/g; s/1, 2 + i % 4)/1, (2 + i % 4)::int)/'
  echo "VACUUM ANALYZE names;"
  echo "SELECT pg_backend_pid() AS backend \\gset"
  echo "\\setenv BACKEND :backend"
  for ((r = 0; r < rounds; ++r)); do
    for table in "${tables[@]}"; do
      create_table "$table" | sed 's/INTEGER PRIMARY KEY/bigserial PRIMARY KEY/'
      echo "CHECKPOINT;"
      echo "\\! awk '{ print \"Ticks:\", \$14 + \$15 }' /proc/\$BACKEND/stat"
      echo "\\timing on"
      echo "INSERT INTO goods (name) SELECT name FROM names;"
      echo "\\timing off"
      echo "\\! awk '{ print \"Ticks:\", \$14 + \$15 }' /proc/\$BACKEND/stat"
      echo "DROP TABLE goods;"
    done
  done
} >"$test_work/postgresql.sql"
test_psql -d postgres -v ON_ERROR_STOP=1 -f "$test_work/postgresql.sql" >"$test_work/postgresql.log"
mapfile -t wall < <(awk '/^Time:/ { print $2 / 1000 }' "$test_work/postgresql.log")
ticks=$(getconf CLK_TCK)
mapfile -t cpu < <(awk -v hz="$ticks" '/^Ticks:/ { if (++n % 2 == 0) print ($2 - before) / hz; before = $2 }' \
  "$test_work/postgresql.log")
report PostgreSQL
