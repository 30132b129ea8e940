#!/usr/bin/env bash
# The PostgreSQL extension in a real server that this test starts itself
# (TestServer.sh): the regression tests of sql/ against expected/ through
# pg_regress, then a million generated codes checked against pinyincode's.
# Usage: PostgresqlTest.sh BUILD_DIR PG_BIN_DIR PG_REGRESS PINYINCODE
# With RESULTS_DIR=folder set, the transcripts of sql/ are kept there, to
# review and take as the new expected/.
set -uo pipefail
build=$1
bin=$2
pg_regress=$3
pinyincode=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/TestServer.sh"
install_extension "$build"
start_test_server "$bin"
. "$here/../../testing/Check.sh"

mkdir "$test_work/regress"
tests=$(cd "$here/sql" && ls *.sql | sed 's/\.sql$//')
if "$pg_regress" --bindir="$bin" --host="$test_work/socket" --port="$test_port" \
    --user=postgres --inputdir="$here" --outputdir="$test_work/regress" \
    --load-extension=qorvane_pinyin $tests; then
  echo "ok: pg_regress"
else
  cat "$test_work/regress/regression.diffs"
  echo "FAILED: pg_regress"
  failures=$((failures + 1))
fi

# The table of boundary cases of every front-end, as bytea and text,
# against the C interface.
check "the table of boundary cases" /usr/bin/python3 \
  "$here/../../testing/cases/SqlCasesTest.py" postgresql \
  "$build/package/libqorvane.so.1" "$test_bin/psql" -X -q -h "$test_work/socket" \
  -p "$test_port" -U postgres -d regression -Atc

# parallel.sql leaves its million goods in the database "regression".
count=$(test_psql -d regression -Atc 'SELECT count(*) FROM many_goods')
check "a million names inserted" [ "$count" = 1000000 ]
expected=$(test_psql -d regression -Atc 'COPY (SELECT name FROM many_goods ORDER BY id) TO STDOUT' |
  "$pinyincode" | md5sum)
actual=$(test_psql -d regression -Atc 'COPY (SELECT code FROM many_goods ORDER BY id) TO STDOUT' |
  md5sum)
check "a million codes equal pinyincode's" [ "$actual" = "$expected" ]
plan=$(test_psql -d regression -At <<'SQL'
SET max_parallel_workers_per_gather = 2;
SET parallel_setup_cost = 0;
SET parallel_tuple_cost = 0;
SET min_parallel_table_scan_size = 0;
EXPLAIN (ANALYZE, COSTS OFF, TIMING OFF)
  SELECT count(*) FROM many_goods WHERE pinyin_code(name, 1) LIKE 'ZHONG%';
SQL
)
check "parallel workers ran the functions" grep -q 'Workers Launched: [12]' <<<"$plan"

[ "$failures" -eq 0 ]
