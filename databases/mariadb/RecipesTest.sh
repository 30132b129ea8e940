#!/usr/bin/env bash
# The MariaDB blocks of the README and docs/ run in the mariadb client as
# written, each in a fresh database of a server of the test's own
# (TestServer.sh), which loads the functions from this build's install.
#   RecipesTest.sh BUILD_DIR PLUGIN_DIR SOURCE_DIR
set -euo pipefail
build=$1 plugin_dir=$2 source=$(cd "$3" && pwd)
. "$(dirname "$0")/TestServer.sh"
start_test_server "$build" "$plugin_dir"
status=0
/usr/bin/python3 "$source/databases/RecipesTest.py" mariadb \
  mariadb --no-defaults --socket="$test_work/mariadb.sock" -u root \
  --default-character-set=utf8mb4 -N -B --database="{db}" -- \
  "$source"/README*.md "$source"/docs/*.md || status=$?
# The server is stopped by the EXIT trap, whose kill may fail harmlessly.
set +e
exit "$status"
