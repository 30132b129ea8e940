# A MariaDB server of its own for the tests, sourced:
#   . TestServer.sh; start_test_server BUILD_DIR PLUGIN_DIR
# then test_mariadb ARGS... talks to it as root, in utf8mb4. The functions
# are installed as `cmake --install BUILD_DIR --component mariadb` installs
# them, but under a temporary folder (DESTDIR), and the server loads them
# from there; the server's own plugin directory is left alone. The server
# runs as the user running the test (root too: mariadbd takes root only
# when told, as --user=root), listens only on a Unix socket in that folder,
# and is stopped with the folder removed when the shell exits, however it
# exits (it sets the EXIT trap). Without the server's programs, says so and
# exits 77, which CTest counts as a skip.

start_test_server() { # start_test_server BUILD_DIR PLUGIN_DIR
  PATH=$PATH:/usr/sbin
  local program
  for program in mariadbd mariadb-install-db mariadb mariadb-admin; do
    command -v "$program" >/dev/null ||
      { echo "skipped: $program not found; install mariadb-server"; exit 77; }
  done
  test_work=$(mktemp -d)
  test_server_pid=
  trap stop_test_server EXIT
  trap 'exit 1' INT TERM HUP
  DESTDIR=$test_work/install cmake --install "$1" --component mariadb >/dev/null || exit 1
  local as_user=()
  [ "$(id -u)" -eq 0 ] && as_user=(--user=root)
  # root without a password: the socket is in a folder that only this user
  # may enter, and the server has no TCP port.
  mariadb-install-db --no-defaults "${as_user[@]}" --datadir="$test_work/data" \
    --auth-root-authentication-method=normal --skip-test-db \
    >"$test_work/install-db.log" 2>&1 || { cat "$test_work/install-db.log"; exit 1; }
  mariadbd --no-defaults "${as_user[@]}" --datadir="$test_work/data" \
    --socket="$test_work/mariadb.sock" --skip-networking \
    --pid-file="$test_work/mariadbd.pid" --log-error="$test_work/server.log" \
    --plugin-dir="$test_work/install$2" \
    --innodb-buffer-pool-size=512M --innodb-log-file-size=512M \
    --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 \
    --character-set-server=utf8mb4 --max-connections=100 \
    --max-allowed-packet=128M >"$test_work/mariadbd.out" 2>&1 &
  test_server_pid=$!
  local tries
  for ((tries = 0; tries < 600; ++tries)); do
    mariadb-admin --no-defaults --socket="$test_work/mariadb.sock" -u root \
      --silent ping >/dev/null 2>&1 && return 0
    kill -0 "$test_server_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "the server did not start:"
  cat "$test_work/server.log"
  exit 1
}

# The data goes with the folder, so the server is killed, not shut down.
stop_test_server() {
  [ -n "$test_server_pid" ] && kill -KILL "$test_server_pid" 2>/dev/null &&
    wait "$test_server_pid" 2>/dev/null
  rm -rf "$test_work"
}

test_mariadb() {
  mariadb --no-defaults --socket="$test_work/mariadb.sock" -u root \
    --default-character-set=utf8mb4 "$@"
}
