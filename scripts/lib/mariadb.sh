# Functions to run a private MariaDB server: data directory of its own, loopback only,
# its own port and socket, no systemd. Sourced by scripts/test and scripts/demo.

# db_free_port START: prints the first port from START on that nothing listens on. Start below
# the ephemeral range (32768 and up on Linux): a probe of a free port there can connect to itself.
db_free_port() {
    local p=$1
    while (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; do p=$((p + 1)); done
    echo "$p"
}

# db_tls DIR: makes a certificate authority of its own and a server certificate for
# 127.0.0.1 under DIR/tls once (DIR/tls/ca.pem is what clients check the server against).
db_tls() {
    local tls=$1/tls
    [ -f "$tls/server-cert.pem" ] && return 0
    mkdir -p "$tls"
    (
        cd "$tls" || exit 1
        umask 077
        openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
            -subj "/CN=Dervani private CA" -keyout ca-key.pem -out ca.pem &&
        openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
            -subj "/CN=127.0.0.1" -keyout server-key.pem -out server.csr &&
        printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n' >server.ext &&
        openssl x509 -req -in server.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial -days 3650 \
            -extfile server.ext -out server-cert.pem &&
        chmod 644 ca.pem server-cert.pem
    ) >"$1/tls.log" 2>&1 || { echo "could not make the TLS certificates; see $1/tls.log" >&2; return 1; }
}

# db_start DIR PORT [OPTION...]: initialises DIR/data when needed and starts the server with
# the recommended settings of server/db/server.cnf and TLS under a CA of its own (db_tls;
# clients that name DIR/tls/ca.pem get an encrypted, checked link); further options (e.g.
# --innodb-buffer-pool-size=4G for a large catalogue) override them. The private servers hold
# data that can be loaded again, so they do not wait for the disk at every commit.
db_start() {
    local dir=$1 port=$2
    shift 2
    local settings
    settings="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/server/db/server.cnf"
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    db_tls "$dir" || return 1
    if [ ! -d "$dir/data/mysql" ]; then
        mariadb-install-db --no-defaults --user=root --auth-root-authentication-method=normal \
            --datadir="$dir/data" --skip-test-db >"$dir/install.log" 2>&1
    fi
    # Each server keeps its temporary files in a folder of its own: a server that starts removes
    # every "#sql…" file in its temporary folder, which in a shared /tmp are the files of the
    # other private servers' running statements (a demo started beside the tests broke a
    # catalogue rebuild with "Error on delete of '/tmp/#sql-temptable-…'").
    mkdir -p "$dir/tmp"
    mariadbd --defaults-file="$settings" --user=root --datadir="$dir/data" --socket="$dir/mysqld.sock" \
        --tmpdir="$dir/tmp" --port="$port" --bind-address=127.0.0.1 --pid-file="$dir/mysqld.pid" \
        --innodb-flush-log-at-trx-commit=2 --log-error="$dir/error.log" \
        --ssl-ca="$dir/tls/ca.pem" --ssl-cert="$dir/tls/server-cert.pem" --ssl-key="$dir/tls/server-key.pem" \
        "$@" >/dev/null 2>&1 &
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
