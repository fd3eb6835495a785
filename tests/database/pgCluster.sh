#!/bin/bash
# The private PostgreSQL cluster of a test run: "start DIR" makes it with initdb in DIR as an
# unprivileged user (the package's "postgres" user when run as root), listening only on a Unix
# socket in DIR, with the superuser "lumra" (trusted on the socket) and the role "lumrapw"
# that must give its password; "stop DIR" stops it and removes DIR. "halt DIR" stops the
# server at once and keeps its data, "resume DIR" serves them again. A cluster left by an
# interrupted run is stopped before a new one starts.
set -euo pipefail

mode=$1
dir=$2

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "pgCluster: no PostgreSQL server found under /usr/lib/postgresql (install postgresql)" >&2
    exit 1
fi

# Runs a command as the cluster's owner: as root through runuser, else as ourselves.
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

# Serves the cluster's data on the socket in DIR. Commits are written to the WAL before they
# return (no synchronous_commit=off): "halt" kills the server, and a commit still in its WAL
# buffers would be gone when "resume" recovers (tables of the test missing afterwards).
serve() {
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses= -c unix_socket_directories=$dir -c fsync=off -c full_page_writes=off -c max_connections=200" \
        start >/dev/null || {
        cat "$dir/server.log" >&2
        exit 1
    }
}

stop() {
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
}

case "$mode" in
    start)
        stop
        if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
            echo "pgCluster: running as root, but the user postgres is missing (install postgresql)" >&2
            exit 1
        fi
        mkdir -p "$dir"
        chmod 700 "$dir"
        if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
        as_owner "$bin/initdb" -D "$dir/data" -U lumra -E UTF8 --locale=C --auth=trust >"$dir/initdb.log" 2>&1 || {
            cat "$dir/initdb.log" >&2
            exit 1
        }
        # Passwords are asked of lumrapw only; everything else on the socket is trusted.
        {
            echo "local all lumrapw scram-sha-256"
            echo "local all all trust"
        } | as_owner tee "$dir/data/pg_hba.conf" >/dev/null
        serve
        as_owner "$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -U lumra -d postgres \
            -c "CREATE ROLE lumrapw LOGIN PASSWORD 'pw-right-7Qx'" >/dev/null
        echo "pgCluster: running, socket in $dir"
        ;;
    stop)
        stop
        ;;
    halt)
        as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
        ;;
    resume)
        serve
        ;;
    *)
        echo "usage: pgCluster.sh start|stop|halt|resume DIR" >&2
        exit 2
        ;;
esac
