#!/usr/bin/env bash
# test_server.sh start|stop STATE_DIR: a PostgreSQL 15 server of the tests' own, in a fresh
# temporary folder, for the ctest fixture "pgsql_server". `start` makes a cluster (initdb),
# starts it on a Unix socket in that folder only (no TCP port, so it meets no other server),
# and writes the libpq connection text of its maintenance database to STATE_DIR/conninfo;
# `stop` stops it and removes the folder. The server refuses to run as root, so as root
# (CI) it runs as the unprivileged user "nobody". Debian's programs are called by their
# full path: another initdb may stand earlier on PATH. PELVORA_PG_FSYNC=on keeps the server's
# syncs (for benchmarks; tests run without them).
set -euo pipefail
action=${1:?start or stop}
state=${2:?state folder}
bindir=${PELVORA_PG_BINDIR:-/usr/lib/postgresql/15/bin}

# Run from the server's own folder: the unprivileged user may not enter the checkout's.
as_server_user() {
  if [ "$(id -u)" -eq 0 ]; then (cd "$folder" && runuser -u nobody -- "$@"); else "$@"; fi
}

stop() {
  [ -f "$state/folder" ] || return 0
  folder=$(cat "$state/folder")
  if [ -d "$folder/data" ]; then
    as_server_user "$bindir/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  # The server's log outlives it, for a failed test to be read after the run.
  [ -f "$folder/server.log" ] && cp "$folder/server.log" "$state/server.log"
  rm -rf "$folder"
  rm -f "$state/folder" "$state/conninfo"
}

case "$action" in
  start)
    [ -x "$bindir/initdb" ] || {
      echo "PostgreSQL 15 is not installed ($bindir/initdb): run scripts/install-deps --test" >&2
      exit 1
    }
    mkdir -p "$state"
    stop  # a server a killed run left behind
    # A short path: the socket's path must fit in 107 bytes, wherever the checkout is.
    folder=$(mktemp -d /tmp/pelvora-pg.XXXXXX)
    echo "$folder" >"$state/folder"
    [ "$(id -u)" -eq 0 ] && chown nobody "$folder"
    as_server_user "$bindir/initdb" -D "$folder/data" -U pelvora -A trust -E UTF8 --locale=C \
      --no-sync >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; stop; exit 1; }
    # fsync off: a test server's data need not outlive a crash of the machine.
    fsync=${PELVORA_PG_FSYNC:-off}
    if ! as_server_user "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
      -o "-c listen_addresses='' -k $folder -c fsync=$fsync -c max_connections=60" start >/dev/null; then
      cat "$folder/server.log" >&2
      stop
      exit 1
    fi
    echo "host=$folder port=5432 user=pelvora dbname=postgres" >"$state/conninfo"
    echo "PostgreSQL test server in $folder"
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: test_server.sh start|stop STATE_DIR" >&2
    exit 2
    ;;
esac
