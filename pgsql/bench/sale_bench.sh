#!/usr/bin/env bash
# sale_bench.sh BUILD_DIR [SALES]: a sale on a PostgreSQL 15 server of its own (fsync and
# synchronous_commit on, local socket) beside the same sale on the shop's DataStok.Mdb, in one
# run, on the same disk (the server's folder and the file both under /tmp).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build folder}
state=$(mktemp -d /tmp/pelvora-bench.XXXXXX)
trap '"$here/../tests/test_server.sh" stop "$state/server"; rm -rf "$state"' EXIT
PELVORA_PG_FSYNC=on "$here/../tests/test_server.sh" start "$state/server" >/dev/null
conninfo=$(cat "$state/server/conninfo")
psql "$conninfo" -qc "CREATE DATABASE bench" >/dev/null
psql "$conninfo" -Atc "SHOW synchronous_commit; SHOW fsync" | paste -sd' ' | sed 's/^/synchronous_commit, fsync: /'
mkdir "$state/work"
"$build/bin/pgsql_sale_bench" "$here/../../../shared/jet4/samples/shop/DataStok.Mdb" \
  "$state/work" "${conninfo% dbname=*} dbname=bench" "${2:-300}"
