# A PostgreSQL server of its own for the tests and the benchmark, sourced:
#   . TestServer.sh; install_extension BUILD_DIR; start_test_server BIN_DIR
# then test_psql ARGS... talks to it as the superuser postgres. The server
# runs as an unprivileged user, listens only on a Unix socket in a
# temporary folder, and is stopped with the folder removed when the shell
# exits, however it exits (it sets the EXIT trap).

# The server loads extensions from its own directories only, so the module,
# its control file and its script go there first; installing again over
# the same files changes nothing. Those directories are root's: without
# root, says why and exits 77, which CTest counts as a skip.
install_extension() { # install_extension BUILD_DIR
  if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing the extension into the server's directories needs root;" \
      "run 'sudo cmake --install $1 --component postgresql' and this as root"
    exit 77
  fi
  cmake --install "$1" --component postgresql >/dev/null || exit 1
}

start_test_server() { # start_test_server BIN_DIR
  test_bin=$1
  test_server_user=postgres # made by Debian's postgresql package
  test_work=$(mktemp -d)
  chmod 711 "$test_work" # the server's user passes through to its folders
  mkdir "$test_work/data" "$test_work/socket"
  chown "$test_server_user" "$test_work/data" "$test_work/socket"
  # No TCP port: the port only names the socket, in a folder of its own, so
  # no other server holds it.
  test_port=$((50000 + $$ % 10000))
  test_started=0
  trap stop_test_server EXIT
  trap 'exit 1' INT TERM HUP
  as_server "$test_bin/initdb" -D "$test_work/data" -U postgres -A trust -E UTF8 \
    --locale=C --no-sync >"$test_work/initdb.log" 2>&1 ||
    { cat "$test_work/initdb.log"; exit 1; }
  test_started=1
  as_server "$test_bin/pg_ctl" -D "$test_work/data" -l "$test_work/socket/server.log" \
    -w -s start -o "-c listen_addresses='' -k $test_work/socket -p $test_port -c fsync=off" ||
    { cat "$test_work/socket/server.log"; exit 1; }
}

stop_test_server() {
  [ "$test_started" -eq 1 ] &&
    as_server "$test_bin/pg_ctl" -D "$test_work/data" -m immediate -w stop >/dev/null 2>&1
  [ -n "${RESULTS_DIR:-}" ] && [ -d "$test_work/regress/results" ] &&
    cp -r "$test_work/regress/results/." "$RESULTS_DIR"
  rm -rf "$test_work"
}

# Runs a command as the server's user, from a folder that user may enter.
as_server() { (cd / && runuser -u "$test_server_user" -- "$@"); }

test_psql() { "$test_bin/psql" -X -q -h "$test_work/socket" -p "$test_port" -U postgres "$@"; }
