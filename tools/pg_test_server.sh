#!/usr/bin/env bash
# A throwaway PostgreSQL server for the store tests, sourced by test.sh:
#   pf_pg_start   makes a cluster in a new temporary folder, starts it and exports PF_TEST_POSTGRES_URL
#   pf_pg_stop    stops it and removes the folder (safe to call twice, and when nothing was started)
# The server refuses to run as root: run by root it runs as the unprivileged user the postgresql
# package makes, otherwise as the user running the tests. It listens
# only on a Unix socket inside its folder (no TCP port another program could reach or take), trusts
# that socket, and skips the disk syncs a throwaway cluster does not need.

pf_pg_bin() {
  local bin
  for bin in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
    if [ -x "$bin/initdb" ] && [ -x "$bin/pg_ctl" ]; then echo "$bin"; return 0; fi
  done
  return 1
}

# Runs a command as the server's user. Some machines give /dev/null mode 0700, which initdb run as
# another user cannot open; there the command runs in a private mount namespace whose /dev/null is a
# usual node, leaving the host's /dev/null alone. The server started that way keeps the namespace.
pf_pg_as_user() {
  if [ "$(id -u)" -ne 0 ]; then
    "$@"
    return
  fi
  if runuser -u postgres -- sh -c ': >/dev/null' 2>/dev/null; then
    runuser -u postgres -- "$@"
    return
  fi
  if [ ! -c "$PF_PG_DIR/null" ]; then
    mknod "$PF_PG_DIR/null" c 1 3 && chmod 666 "$PF_PG_DIR/null" || return 1
  fi
  unshare -m bash -c 'mount --bind "$0" /dev/null && exec runuser -u postgres -- "$@"' "$PF_PG_DIR/null" "$@"
}

pf_pg_start() {
  local bin
  bin=$(pf_pg_bin) || { echo "PostgreSQL's initdb is not installed (package postgresql)"; return 1; }
  if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
    echo "there is no user postgres to run the test PostgreSQL as (package postgresql)"; return 1
  fi
  PF_PG_DIR=$(mktemp -d "${TMPDIR:-/tmp}/pairflow-pg.XXXXXX") || return 1
  PF_PG_BIN="$bin"
  chmod 700 "$PF_PG_DIR"
  mkdir -p "$PF_PG_DIR/socket"
  if [ "$(id -u)" -eq 0 ]; then chown -R postgres: "$PF_PG_DIR"; fi
  # The port only names the socket file here; still one no local server uses, so nothing is confused.
  local port
  for port in $(shuf -i 20000-60000 -n 20); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
  done
  PF_PG_PORT=$port
  if ! pf_pg_as_user "$bin/initdb" -D "$PF_PG_DIR/data" -A trust -U pairflow -E UTF8 --locale=C --no-sync \
      >"$PF_PG_DIR/initdb.log" 2>&1; then
    echo "initdb failed:"; cat "$PF_PG_DIR/initdb.log"; pf_pg_stop; return 1
  fi
  if ! pf_pg_as_user "$bin/pg_ctl" -D "$PF_PG_DIR/data" -l "$PF_PG_DIR/server.log" -w -t 60 \
      -o "-k $PF_PG_DIR/socket -p $port -c listen_addresses= -c max_connections=300 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
      start >"$PF_PG_DIR/pg_ctl.log" 2>&1; then
    echo "the test PostgreSQL did not start:"; cat "$PF_PG_DIR/pg_ctl.log" "$PF_PG_DIR/server.log" 2>/dev/null
    pf_pg_stop; return 1
  fi
  export PF_TEST_POSTGRES_URL="postgresql:///postgres?host=$PF_PG_DIR/socket&port=$port&user=pairflow"
  echo "Test PostgreSQL: $("$bin/postgres" --version) on its socket in $PF_PG_DIR/socket"
}

pf_pg_stop() {
  [ -n "${PF_PG_DIR:-}" ] || return 0
  if [ -f "$PF_PG_DIR/data/postmaster.pid" ]; then
    pf_pg_as_user "$PF_PG_BIN/pg_ctl" -D "$PF_PG_DIR/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$PF_PG_DIR"
  unset PF_PG_DIR PF_TEST_POSTGRES_URL
}
