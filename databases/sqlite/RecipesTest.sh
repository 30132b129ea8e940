#!/usr/bin/env bash
# The SQLite blocks of the README and docs/ run in Debian's sqlite3 shell as
# written, each in a fresh in-memory database, from a folder where
# build/databases/sqlite/libqorvane_sqlite (the path the README loads) is
# this build's extension; the pages' other blocks have it loaded first, as
# their reader would.
#   RecipesTest.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ln -s "$(cd "$build" && pwd)" "$tmp/build"
cd "$tmp"
exec /usr/bin/python3 "$source/databases/RecipesTest.py" sqlite \
  sqlite3 -bail -batch -cmd ".load build/databases/sqlite/libqorvane_sqlite" :memory: -- \
  "$source"/README*.md "$source"/docs/*.md
