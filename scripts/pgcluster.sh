#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for the tests, listening only on a Unix socket in
# DIR (no TCP port is opened):
#   scripts/pgcluster.sh start DIR [PORT]   makes the cluster in DIR/data and starts it
#   scripts/pgcluster.sh stop DIR           stops it and removes DIR
# As root the server runs as `postgres`; its superuser is named after the user who
# runs the tests, so they connect with the client library's defaults. Durability is
# switched off: the cluster lives for one test run.
set -euo pipefail
bin=${TALLYMAN_PGBIN:-/usr/lib/postgresql/15/bin}

fail() { echo "pgcluster: $*" >&2; exit 1; }
usage() { echo "usage: scripts/pgcluster.sh start DIR [PORT] | stop DIR" >&2; exit 2; }

# Runs a server program as the cluster's owner.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

start() {
  local dir=$1 port=$2
  [ -x "$bin/initdb" ] || fail "no PostgreSQL 15 server in $bin (Debian package postgresql-15)"
  case $port in '' | *[!0-9]*) fail "port '$port' is not a number" ;; esac
  local socket="$dir/.s.PGSQL.$port"
  # A Unix socket's path is limited to 107 bytes.
  [ ${#socket} -le 107 ] || fail "socket path $socket is longer than 107 bytes; use a shorter folder"
  if [ -e "$dir" ]; then
    # A cluster left by a run that was killed: stop it and start afresh.
    stop "$dir"
  fi
  mkdir -p "$dir"
  # The tests reach the socket as their own user.
  chmod 0755 "$dir"
  if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || fail "no user 'postgres' to run the server as"
    chown postgres: "$dir"
    runuser -u postgres -- test -w "$dir" ||
      fail "user 'postgres' cannot reach $dir (a folder above it is closed to other users)"
  fi
  local log="$dir/initdb.log"
  if ! as_owner "$bin/initdb" -D "$dir/data" -A trust -U "$(id -un)" -E UTF8 --locale=C.UTF-8 >"$log" 2>&1; then
    cat "$log" >&2
    fail "initdb failed in $dir/data"
  fi
  if ! as_owner "$bin/pg_ctl" start -w -t 60 -D "$dir/data" -l "$dir/server.log" -o "-k $dir -c listen_addresses='' \
-c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200 -p $port" >/dev/null; then
    [ -f "$dir/server.log" ] && cat "$dir/server.log" >&2
    fail "the server did not start on socket $socket"
  fi
  echo "pgcluster: PostgreSQL listening on $socket"
}

stop() {
  local dir=$1
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" stop -w -D "$dir/data" -m immediate >/dev/null ||
      echo "pgcluster: the server in $dir/data did not stop cleanly" >&2
  fi
  rm -rf "$dir"
}

[ $# -ge 2 ] || usage
case $1 in
  start) [ $# -le 3 ] || usage; start "$(realpath -m "$2")" "${3:-54329}" ;;
  stop) [ $# -eq 2 ] || usage; stop "$(realpath -m "$2")" ;;
  *) usage ;;
esac
