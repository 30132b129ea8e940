#!/usr/bin/env bash
# The PostgreSQL extension in a real server that this test starts itself:
# the extension installed into the server's own directories, initdb into a
# temporary folder, the server on a Unix socket there, the regression tests
# of sql/ against expected/ through pg_regress, then a million generated
# codes checked against pinyincode's. The server is stopped and the folder
# removed however the test ends.
# Usage: PostgresqlTest.sh BUILD_DIR PG_BIN_DIR PG_REGRESS PINYINCODE
# With RESULTS_DIR=folder set, the transcripts of sql/ are kept there, to
# review and take as the new expected/.
set -uo pipefail
build=$1
bin=$2
pg_regress=$3
pinyincode=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)

# The server loads extensions from its own directories only, so the module,
# its control file and its script go there first; installing again over
# the same files changes nothing. Those directories are root's.
if [ "$(id -u)" -eq 0 ]; then
  cmake --install "$build" --component postgresql >/dev/null || exit 1
  server_user=postgres # made by Debian's postgresql package
  as_server() { runuser -u "$server_user" -- "$@"; }
else
  echo "skipped: installing the extension into $("$bin/pg_config" --pkglibdir) needs root;" \
    "run 'sudo cmake --install $build --component postgresql' and the test as root"
  exit 77
fi

work=$(mktemp -d)
chmod 711 "$work" # the server's user passes through to its folders
mkdir "$work/data" "$work/socket" "$work/regress"
chown "$server_user" "$work/data" "$work/socket"
# The server listens on no TCP port: the port only names its socket, in a
# folder of its own, so no other server can hold it.
port=$((50000 + $$ % 10000))
started=0
cleanup() {
  [ "$started" -eq 1 ] &&
    (cd / && as_server "$bin/pg_ctl" -D "$work/data" -m immediate -w stop >/dev/null 2>&1)
  [ -n "${RESULTS_DIR:-}" ] && cp -r "$work/regress/results/." "$RESULTS_DIR"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
failures=0

check() { # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}

cd / || exit 1
as_server "$bin/initdb" -D "$work/data" -U postgres -A trust -E UTF8 --locale=C \
  --no-sync >"$work/initdb.log" 2>&1 || { cat "$work/initdb.log"; exit 1; }
started=1
as_server "$bin/pg_ctl" -D "$work/data" -l "$work/socket/server.log" -w -s start \
  -o "-c listen_addresses='' -k $work/socket -p $port -c fsync=off" ||
  { cat "$work/socket/server.log"; exit 1; }

psql() { "$bin/psql" -X -q -h "$work/socket" -p "$port" -U postgres "$@"; }

tests=$(cd "$here/sql" && ls *.sql | sed 's/\.sql$//')
if "$pg_regress" --bindir="$bin" --host="$work/socket" --port="$port" --user=postgres \
    --inputdir="$here" --outputdir="$work/regress" --load-extension=qorvane_pinyin \
    $tests; then
  echo "ok: pg_regress"
else
  cat "$work/regress/regression.diffs"
  echo "FAILED: pg_regress"
  failures=$((failures + 1))
fi

# parallel.sql leaves its million goods in the database "regression".
count=$(psql -d regression -Atc 'SELECT count(*) FROM many_goods')
check "a million names inserted" [ "$count" = 1000000 ]
expected=$(psql -d regression -Atc 'COPY (SELECT name FROM many_goods ORDER BY id) TO STDOUT' |
  "$pinyincode" | md5sum)
actual=$(psql -d regression -Atc 'COPY (SELECT code FROM many_goods ORDER BY id) TO STDOUT' | md5sum)
check "a million codes equal pinyincode's" [ "$actual" = "$expected" ]
plan=$(psql -d regression -At <<'SQL'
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
