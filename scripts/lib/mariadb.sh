# Functions to run a private MariaDB server: data directory of its own, loopback only,
# its own port and socket, no systemd. Sourced by scripts/test and scripts/demo.

# db_free_port START: prints the first port from START on that nothing listens on. Start below
# the ephemeral range (32768 and up on Linux): a probe of a free port there can connect to itself.
db_free_port() {
    local p=$1
    while (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; do p=$((p + 1)); done
    echo "$p"
}

# db_start DIR PORT [OPTION...]: initialises DIR/data when needed and starts the server with
# the recommended settings of server/db/server.cnf; further options (e.g.
# --innodb-buffer-pool-size=4G for a large catalogue) override them. The private servers hold
# data that can be loaded again, so they do not wait for the disk at every commit.
db_start() {
    local dir=$1 port=$2
    shift 2
    local settings
    settings="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/server/db/server.cnf"
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    if [ ! -d "$dir/data/mysql" ]; then
        mariadb-install-db --no-defaults --user=root --auth-root-authentication-method=normal \
            --datadir="$dir/data" --skip-test-db >"$dir/install.log" 2>&1
    fi
    mariadbd --defaults-file="$settings" --user=root --datadir="$dir/data" --socket="$dir/mysqld.sock" \
        --port="$port" --bind-address=127.0.0.1 --pid-file="$dir/mysqld.pid" \
        --innodb-flush-log-at-trx-commit=2 --log-error="$dir/error.log" "$@" >/dev/null 2>&1 &
    local i
    for i in $(seq 1 300); do
        if mariadb --no-defaults -h127.0.0.1 -P"$port" -uroot -e 'select 1' >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    echo "MariaDB did not start; see $dir/error.log" >&2
    tail -n 20 "$dir/error.log" >&2 || true
    return 1
}

# db_stop DIR: stops the server started on DIR and waits for it to end.
db_stop() {
    local dir=$1 pid
    [ -f "$dir/mysqld.pid" ] || return 0
    pid=$(cat "$dir/mysqld.pid")
    kill "$pid" 2>/dev/null || return 0
    while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
}
