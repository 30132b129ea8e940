#!/usr/bin/env bash
# The MariaDB functions in a real server that this test starts itself
# (TestServer.sh): the functions created as the README creates them; each
# sql/NAME.sql in a database of its own, its transcript equal to
# expected/NAME.out; then a million names inserted over eight connections
# at once, whose codes must equal pinyincode's, and sixteen connections
# at once searching and coding them, whose answers must equal those of one.
# Usage: MariadbTest.sh BUILD_DIR PLUGIN_DIR PINYINCODE
# With RESULTS_DIR=folder set, the transcripts of sql/ are kept there, to
# review and take as the new expected/.
set -uo pipefail
build=$1
plugin_dir=$2
pinyincode=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/TestServer.sh"
start_test_server "$build" "$plugin_dir"
. "$here/../../testing/Check.sh"

check "the functions created" test_mariadb <<'SQL'
CREATE FUNCTION pinyin_initials RETURNS STRING SONAME 'qorvane_mariadb.so';
CREATE FUNCTION pinyin_code RETURNS STRING SONAME 'qorvane_mariadb.so';
CREATE FUNCTION pinyin_match RETURNS INTEGER SONAME 'qorvane_mariadb.so';
SQL
# The table of boundary cases of every front-end, against the C interface.
check "the table of boundary cases" /usr/bin/python3 \
  "$here/../../testing/cases/SqlCasesTest.py" mariadb \
  "$build/package/libqorvane.so.1" mariadb --no-defaults \
  --socket="$test_work/mariadb.sock" -u root --default-character-set=utf8mb4 \
  -N -B -e

# The client echoes each statement (-v) and goes on after an error; its
# output unbuffered keeps the errors on stderr in their place.
for sql in "$here"/sql/*.sql; do
  name=$(basename "$sql" .sql)
  out=$test_work/$name.out
  test_mariadb -e "CREATE DATABASE $name"
  stdbuf -o0 mariadb --no-defaults --socket="$test_work/mariadb.sock" -u root \
    --default-character-set=utf8mb4 --table -v --force "$name" <"$sql" >"$out" 2>&1
  [ -n "${RESULTS_DIR:-}" ] && cp "$out" "$RESULTS_DIR/"
  if diff -u "$here/expected/$name.out" "$out"; then
    echo "ok: $name.sql"
  else
    echo "FAILED: $name.sql"
    failures=$((failures + 1))
  fi
done

# A million names of two to five hanzi from all of the CJK block, some with
# a number after them (the names of the other databases' tests), inserted
# by eight connections at once, an eighth each; the trigger codes them.
test_mariadb -e "CREATE DATABASE many"
test_mariadb many <<'SQL'
CREATE TABLE many_goods (id BIGINT PRIMARY KEY, name VARCHAR(64) NOT NULL,
  code VARCHAR(64) NOT NULL DEFAULT '', INDEX many_goods_code (code));
CREATE TRIGGER many_goods_code BEFORE INSERT ON many_goods
  FOR EACH ROW SET NEW.code = pinyin_initials(NEW.name);
SQL
hanzi() { echo "CHAR(19968 + seq * $1 % 20902 USING utf32)"; }
names="CONCAT(SUBSTR(CONCAT($(hanzi 7), $(hanzi 7919), $(hanzi 104729), $(hanzi 1299709),
  $(hanzi 15485863)), 1, 2 + seq % 4), IF(seq % 5 = 0, CONCAT(' ', seq), ''))"
clients=()
for ((k = 0; k < 8; ++k)); do
  test_mariadb many -e "INSERT INTO many_goods (id, name) SELECT seq, $names
    FROM seq_$((k * 125000 + 1))_to_$(((k + 1) * 125000))" &
  clients+=($!)
done
inserted=0
for client in "${clients[@]}"; do wait "$client" && inserted=$((inserted + 1)); done
check "eight connections inserted at once" [ "$inserted" -eq 8 ]
count=$(test_mariadb many -N -B -e 'SELECT count(*) FROM many_goods')
check "a million names inserted" [ "$count" = 1000000 ]
expected=$(test_mariadb many -N -B -r -e 'SELECT name FROM many_goods ORDER BY id' |
  "$pinyincode" | md5sum)
actual=$(test_mariadb many -N -B -r -e 'SELECT code FROM many_goods ORDER BY id' | md5sum)
check "a million codes equal pinyincode's" [ "$actual" = "$expected" ]

# Sixteen connections at once, each searching and coding a sixteenth of
# the names; one connection then does the same for all sixteen.
slice="SELECT id % 16 AS k, count(*), sum(pinyin_match(name, 'zg')),
  sum(pinyin_match(name, 'zhongg')), sum(crc32(pinyin_code(name, 1, 255, 'phrases')))
  FROM many_goods"
clients=()
for ((k = 0; k < 16; ++k)); do
  test_mariadb many -N -B -e "$slice WHERE id % 16 = $k" >"$test_work/slice$k" &
  clients+=($!)
done
answered=0
for client in "${clients[@]}"; do wait "$client" && answered=$((answered + 1)); done
check "sixteen connections answered at once" [ "$answered" -eq 16 ]
test_mariadb many -N -B -e "$slice GROUP BY k ORDER BY k" >"$test_work/serial"
check "their answers equal one connection's" \
  diff <(cat "$test_work"/slice{0..15}) "$test_work/serial"
check "the search found names" awk '$3 == 0 { exit 1 }' "$test_work/serial"

[ "$failures" -eq 0 ]
