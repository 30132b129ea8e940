#!/usr/bin/env bash
# The PostgreSQL blocks of the README and docs/ run in psql as written, each
# in a fresh database of a server of the test's own (TestServer.sh), with
# the extension installed as `cmake --install --component postgresql` does.
#   RecipesTest.sh BUILD_DIR PG_BIN_DIR SOURCE_DIR
set -euo pipefail
build=$1 bin=$2 source=$(cd "$3" && pwd)
. "$(dirname "$0")/TestServer.sh"
install_extension "$build"
start_test_server "$bin"
status=0
/usr/bin/python3 "$source/databases/RecipesTest.py" postgresql \
  "$test_bin/psql" -X -q -A -t -v ON_ERROR_STOP=1 -h "$test_work/socket" -p "$test_port" \
  -U postgres -d "{db}" -- "$source"/README*.md "$source"/docs/*.md || status=$?
# The server is stopped by the EXIT trap, whose kill may fail harmlessly.
set +e
exit "$status"
