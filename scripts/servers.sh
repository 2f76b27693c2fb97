# Starts PostgreSQL, MariaDB and Firebird for the tests on loopback with
# throwaway data folders, exports their settings as QV_TEST_* variables and
# stops what it started by process id.

QV_SRV="$BUILD/test-servers"
QV_PG_PORT="${QV_PG_PORT:-55432}"
QV_MY_PORT="${QV_MY_PORT:-53306}"
QV_PIDS=()

qv_wait() { # seconds, description, command...
  local n=$1 what=$2; shift 2
  for _ in $(seq 1 $((n * 4))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.25
  done
  echo "error: $what did not answer" >&2
  return 1
}

qv_pg_start() {
  local bin; bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n1)"
  local dir="$QV_SRV/pg"
  # The postgres user must reach the data folder; fall back to /tmp when the tree is private.
  if ! runuser -u postgres -- test -x "$QV_SRV"; then
    dir="$(mktemp -d /tmp/qv-pg.XXXXXX)"
  fi
  rm -rf "$dir"; mkdir -p "$dir"; chown postgres "$dir"
  runuser -u postgres -- "$bin/initdb" -D "$dir/data" -A trust -U postgres >"$QV_SRV/pg-init.log" 2>&1
  # The port lies in the range the system hands out to outgoing connections:
  # one of those may hold it for a moment, so a start refused for it is tried again.
  local try
  for try in 1 2 3 4 5; do
    runuser -u postgres -- "$bin/pg_ctl" -D "$dir/data" -l "$dir/log" -w -t 60 \
      -o "-p $QV_PG_PORT -k $dir -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null && break
    grep -q "already in use" "$dir/log" && [ "$try" -lt 5 ] || return 1
    sleep 2
  done
  QV_PG_DATA="$dir/data"
  qv_wait 60 PostgreSQL psql -h 127.0.0.1 -p "$QV_PG_PORT" -U postgres -c "select 1"
  psql -q -h 127.0.0.1 -p "$QV_PG_PORT" -U postgres -c "CREATE ROLE qvtest LOGIN SUPERUSER PASSWORD 'qvtest'" \
    -c "CREATE DATABASE qvtest OWNER qvtest" >/dev/null
  export QV_TEST_PG_HOST=127.0.0.1 QV_TEST_PG_PORT="$QV_PG_PORT" QV_TEST_PG_USER=qvtest \
         QV_TEST_PG_PASSWORD=qvtest QV_TEST_PG_DB=qvtest
}

qv_my_start() {
  local dir="$QV_SRV/mariadb"
  rm -rf "$dir"; mkdir -p "$dir"
  mariadb-install-db --user=root --datadir="$dir/data" --auth-root-authentication-method=normal \
    >"$QV_SRV/mariadb-init.log" 2>&1
  # Temporary tables go to a folder of this server's own, not to the /tmp all
  # the machine's servers and tests share.
  mkdir -p "$dir/tmp"
  # As for PostgreSQL, a start refused for a port an outgoing connection holds is tried again.
  local try pid
  for try in 1 2 3 4 5; do
    mariadbd --no-defaults --user=root --datadir="$dir/data" --socket="$dir/sock" --port="$QV_MY_PORT" \
      --tmpdir="$dir/tmp" --bind-address=127.0.0.1 --pid-file="$dir/pid" --skip-log-bin --innodb-flush-log-at-trx-commit=0 \
      >"$dir/log" 2>&1 &
    pid=$!
    for _ in $(seq 1 240); do
      mariadb-admin --socket="$dir/sock" -uroot ping >/dev/null 2>&1 && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.25
    done
    if kill -0 "$pid" 2>/dev/null; then
      QV_PIDS+=("$pid")
      break
    fi
    wait "$pid" 2>/dev/null || true
    grep -q "Address already in use" "$dir/log" && [ "$try" -lt 5 ] || break
    sleep 2
  done
  qv_wait 60 MariaDB mariadb-admin --socket="$dir/sock" -uroot ping
  mariadb --socket="$dir/sock" -uroot -e "CREATE USER 'qvtest'@'%' IDENTIFIED BY 'qvtest';
    CREATE USER 'qvtest'@'localhost' IDENTIFIED BY 'qvtest';
    GRANT ALL ON *.* TO 'qvtest'@'%' WITH GRANT OPTION; GRANT ALL ON *.* TO 'qvtest'@'localhost' WITH GRANT OPTION;
    CREATE DATABASE qvtest; FLUSH PRIVILEGES;"
  export QV_TEST_MYSQL_HOST=127.0.0.1 QV_TEST_MYSQL_PORT="$QV_MY_PORT" QV_TEST_MYSQL_USER=qvtest \
         QV_TEST_MYSQL_PASSWORD=qvtest QV_TEST_MYSQL_DB=qvtest
}

qv_fb_start() {
  # The embedded engine needs no server: tests open the database file directly.
  local dir="$QV_SRV/firebird"
  rm -rf "$dir"; mkdir -p "$dir"
  echo "CREATE DATABASE '$dir/qvtest.fdb' USER 'SYSDBA' DEFAULT CHARACTER SET UTF8;" > "$dir/create.sql"
  isql-fb -q -i "$dir/create.sql" >"$dir/create.log" 2>&1
  qv_wait 10 Firebird test -f "$dir/qvtest.fdb"
  export QV_TEST_FB_DB="$dir/qvtest.fdb" QV_TEST_FB_USER=SYSDBA QV_TEST_FB_PASSWORD=masterkey QV_TEST_FB_DIR="$dir"
}

qv_servers_start() {
  mkdir -p "$QV_SRV"
  qv_pg_start
  qv_my_start
  qv_fb_start
  echo "Test servers: PostgreSQL :$QV_PG_PORT, MariaDB :$QV_MY_PORT, Firebird embedded"
}

qv_servers_stop() {
  local bin; bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)"
  if [ -n "${QV_PG_DATA:-}" ] && [ -f "$QV_PG_DATA/postmaster.pid" ]; then
    runuser -u postgres -- "$bin/pg_ctl" -D "$QV_PG_DATA" -m immediate stop >/dev/null 2>&1 || true
  fi
  for pid in "${QV_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${QV_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
}
