#!/usr/bin/env bash
# A private PostgreSQL cluster for the tests: a temporary folder, a free port
# on the loopback interface, a random administrator password, and nothing
# left behind. PostgreSQL refuses to run as root, so under root the cluster
# runs as the unprivileged account `nobody`.
#
#   pg-test-cluster.sh start <state-dir>   creates and starts the cluster;
#                                          writes <state-dir>/connection.env
#   pg-test-cluster.sh stop  <state-dir>   stops it and removes every file
#   pg-test-cluster.sh run   <command...>  start, run the command with the
#                                          connection in its environment, stop
#                                          (also when the command fails)
#   pg-test-cluster.sh start-many <state-dir> <count>
#                                          several clusters, each with its own
#                                          port and password: <state-dir>/1 ...
#                                          <state-dir>/<count>, each with its
#                                          connection.env; <state-dir>/all.env
#                                          numbers them (LIRVA_PG_PORT_1 ...)
#   pg-test-cluster.sh stop-many <state-dir>
#   pg-test-cluster.sh run-many <count> <command...>
#                                          as run, with every cluster's
#                                          numbered variables, and the first
#                                          one's also unnumbered
#
# connection.env holds LIRVA_PG_HOST, LIRVA_PG_PORT, LIRVA_PG_USER,
# LIRVA_PG_PASSWORD and LIRVA_PG_DATABASE (the administrator's, for tests only);
# also LIRVA_PG_DATA, the cluster's data folder (a test stops and starts a
# cluster with pg_ctl as the cluster's owner: `pg-test-cluster.sh pg_ctl
# <cluster state-dir> stop|start`).
set -euo pipefail

PG_BIN=${LIRVA_PG_BIN:-/usr/lib/postgresql/15/bin}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
  else
    "$@"
  fi
}

free_port() {
  /usr/bin/python3 - <<'PY'
import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])
s.close()
PY
}

stop_cluster() {
  local state=$1
  [ -f "$state/cluster" ] || return 0
  local dir
  dir=$(cat "$state/cluster")
  if [ -d "$dir/data" ]; then
    as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  case "$dir" in
    */lirva-pg.*) rm -rf -- "$dir" ;;
  esac
  rm -f "$state/cluster" "$state/connection.env"
}

start_cluster() {
  local state=$1
  mkdir -p "$state"
  # A cluster left by an interrupted run goes first.
  stop_cluster "$state"
  local dir
  dir=$(mktemp -d "${TMPDIR:-/tmp}/lirva-pg.XXXXXX")
  echo "$dir" >"$state/cluster"
  chmod 755 "$dir"
  mkdir "$dir/data" "$dir/socket"
  local password
  password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
  printf '%s\n' "$password" >"$dir/pwfile"
  if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$dir"
  fi
  chmod 600 "$dir/pwfile"
  as_owner "$PG_BIN/initdb" -N -D "$dir/data" -U lirva_admin --pwfile="$dir/pwfile" \
    --auth-host=scram-sha-256 --auth-local=scram-sha-256 -E UTF8 --locale=C.UTF-8 \
    >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; stop_cluster "$state"; return 1; }
  rm -f "$dir/pwfile"
  local port attempt
  for attempt in 1 2 3 4 5; do
    port=$(free_port)
    if as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-p $port -k $dir/socket -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=60" \
      start >/dev/null 2>&1; then
      break
    fi
    port=""
  done
  if [ -z "$port" ]; then
    cat "$dir/server.log" >&2 || true
    stop_cluster "$state"
    return 1
  fi
  PGPASSWORD=$password "$PG_BIN/psql" -h 127.0.0.1 -p "$port" -U lirva_admin -d postgres \
    -q -v ON_ERROR_STOP=1 -c "CREATE DATABASE lirva" >/dev/null
  umask 077
  cat >"$state/connection.env" <<ENV
LIRVA_PG_HOST=127.0.0.1
LIRVA_PG_PORT=$port
LIRVA_PG_USER=lirva_admin
LIRVA_PG_PASSWORD=$password
LIRVA_PG_DATABASE=lirva
LIRVA_PG_DATA=$dir/data
ENV
  echo "$port" >"$dir/port"
}

# pg_ctl on one cluster of ours, as its owner, on its own port.
cluster_ctl() {
  local state=$1 action=$2
  local dir
  dir=$(cat "$state/cluster")
  case "$action" in
    stop) as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null ;;
    start)
      as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-p $(cat "$dir/port") -k $dir/socket -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=60" \
        start >/dev/null
      ;;
    *) echo "pg_ctl: stop or start" >&2; return 2 ;;
  esac
}

stop_many() {
  local state=$1 k
  [ -d "$state" ] || return 0
  for k in "$state"/[0-9]*; do
    [ -d "$k" ] && { stop_cluster "$k"; rmdir -- "$k" 2>/dev/null || true; }
  done
  rm -f "$state/all.env"
}

start_many() {
  local state=$1 count=$2 k
  case "$count" in ''|*[!0-9]*|0) echo "count: a number from 1" >&2; return 2 ;; esac
  mkdir -p "$state"
  stop_many "$state"
  umask 077
  : >"$state/all.env"
  for k in $(seq 1 "$count"); do
    start_cluster "$state/$k" || { stop_many "$state"; return 1; }
    sed "s/^\(LIRVA_PG_[A-Z]*\)=/\1_$k=/" "$state/$k/connection.env" >>"$state/all.env"
  done
}

case "${1:-}" in
  start) start_cluster "${2:?state folder}" ;;
  stop) stop_cluster "${2:?state folder}" ;;
  run)
    shift
    state=$(mktemp -d "${TMPDIR:-/tmp}/lirva-pg-state.XXXXXX")
    trap 'stop_cluster "$state"; rm -rf -- "$state"' EXIT INT TERM
    start_cluster "$state"
    set -a
    # shellcheck disable=SC1091
    . "$state/connection.env"
    set +a
    "$@"
    ;;
  start-many) start_many "${2:?state folder}" "${3:?count}" ;;
  stop-many) stop_many "${2:?state folder}" ;;
  pg_ctl) cluster_ctl "${2:?cluster state folder}" "${3:?stop or start}" ;;
  run-many)
    count=${2:?count}
    shift 2
    state=$(mktemp -d "${TMPDIR:-/tmp}/lirva-pg-state.XXXXXX")
    trap 'stop_many "$state"; rm -rf -- "$state"' EXIT INT TERM
    start_many "$state" "$count"
    set -a
    # shellcheck disable=SC1091
    . "$state/1/connection.env"
    # shellcheck disable=SC1091
    . "$state/all.env"
    LIRVA_PG_STATE=$state
    set +a
    "$@"
    ;;
  *)
    echo "usage: $0 start|stop <state-dir> | run <command...> | start-many <state-dir> <count>" >&2
    echo "       | stop-many <state-dir> | run-many <count> <command...> | pg_ctl <state-dir> stop|start" >&2
    exit 2
    ;;
esac
