# Functions to run the reference database as a three-node Galera cluster on 127.0.0.1, with
# HAProxy in front of it. Sourced by server/db/start-cluster, server/db/stop-cluster and the
# failover test. Needs root (the nodes run as the `mysql` user: the rsync state transfer
# drops to an unprivileged user and cannot write a root-only data folder).
#
# Layout under the cluster folder DIR, for a base port P:
#   P                 HAProxy's front port: the one address clients name
#   P+1 .. P+3        the nodes' client ports (node1 .. node3)
#   P+11 .. P+13      group communication      P+21 .. P+23  incremental state transfer
#   P+31 .. P+33      full state transfer (rsync)
#   DIR/nodeN/        data, tmp, pid, socket, error.log of node N
#   DIR/tls/          the cluster's own CA and server certificate (db_tls), readable by mysql
#   DIR/haproxy.cfg, DIR/haproxy.pid, DIR/haproxy.sock (its state, mode 600), DIR/check.cnf (the
#   health check's login, mode 600)

source "$(dirname "${BASH_SOURCE[0]}")/mariadb.sh"

galera_settings() { echo "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/server/db/server.cnf"; }

# galera_cluster_address P: the group communication addresses of all three nodes.
galera_cluster_address() {
    local p=$1
    echo "gcomm://127.0.0.1:$((p + 11)),127.0.0.1:$((p + 12)),127.0.0.1:$((p + 13))"
}

# galera_node_start DIR P N [--wsrep-new-cluster]: starts node N (1..3) in the background and
# waits until it answers and is Synced. Reads wait until the node has applied every change the
# cluster committed before them (wsrep-sync-wait=1): a program whose link moved to another node
# after a lost commit must see that commit when it looks its order up, or it would send it again. A node whose data folder is new gets it made first;
# a node that was stopped or killed rejoins (incremental or full state transfer).
galera_node_start() {
    local dir=$1 p=$2 n=$3
    shift 3
    local node=$dir/node$n port=$((p + n)) i state
    mkdir -p "$node/tmp"
    if [ ! -d "$node/data/mysql" ]; then
        mariadb-install-db --no-defaults --user=mysql --auth-root-authentication-method=normal \
            --datadir="$node/data" --skip-test-db >"$node/install.log" 2>&1 || {
            echo "mariadb-install-db failed; see $node/install.log" >&2
            return 1
        }
    fi
    chown -R mysql:mysql "$node"
    # a killed node leaves its pid file behind; the server refuses to start over it only when
    # the process still lives
    mariadbd --defaults-file="$(galera_settings)" --user=mysql --datadir="$node/data" \
        --socket="$node/mysqld.sock" --tmpdir="$node/tmp" --port="$port" --bind-address=127.0.0.1 \
        --pid-file="$node/mysqld.pid" --log-error="$node/error.log" \
        --ssl-ca="$dir/tls/ca.pem" --ssl-cert="$dir/tls/server-cert.pem" --ssl-key="$dir/tls/server-key.pem" \
        --innodb-flush-log-at-trx-commit=2 --innodb-buffer-pool-size=512M --innodb-log-file-size=256M \
        --wsrep-on=ON --wsrep-provider=/usr/lib/galera/libgalera_smm.so --binlog-format=ROW \
        --default-storage-engine=InnoDB --innodb-autoinc-lock-mode=2 --wsrep-cluster-name=dervani \
        --wsrep-cluster-address="$(galera_cluster_address "$p")" --wsrep-node-name="node$n" \
        --wsrep-node-incoming-address="127.0.0.1:$port" \
        --wsrep-node-address="127.0.0.1:$((p + 10 + n))" \
        --wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:$((p + 10 + n));ist.recv_addr=127.0.0.1:$((p + 20 + n))" \
        --wsrep-sst-receive-address="127.0.0.1:$((p + 30 + n))" --wsrep-sst-method=rsync \
        --wsrep-slave-threads=2 \
        --wsrep-sync-wait=1 \
        "$@" >/dev/null 2>&1 &
    # a full state transfer of a loaded node takes a while
    for i in $(seq 1 1800); do
        state=$(mariadb --no-defaults -h127.0.0.1 -P"$port" -uroot -N -B \
            -e "select variable_value from information_schema.global_status where variable_name = 'wsrep_local_state'" \
            2>/dev/null) || state=""
        [ "$state" = 4 ] && return 0
        sleep 0.2
    done
    echo "node$n did not become Synced; see $node/error.log" >&2
    tail -n 20 "$node/error.log" >&2 || true
    return 1
}

# galera_node_pid DIR N: the process id of node N, empty when it does not run.
galera_node_pid() {
    local f=$1/node$2/mysqld.pid pid
    [ -f "$f" ] || return 0
    pid=$(cat "$f")
    kill -0 "$pid" 2>/dev/null && echo "$pid"
    return 0
}

# galera_node_stop DIR N: stops node N cleanly and waits for it to end.
galera_node_stop() {
    local pid
    pid=$(galera_node_pid "$1" "$2")
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
}

# galera_balancer_start DIR P: HAProxy on 127.0.0.1:P in TCP mode over the three nodes. A node
# takes new connections only while its own wsrep_local_state says Synced (4): the check runs
# server/db/tools/cluster-node-check (a plain connect check would send clients to a node that is
# still joining, or to a donor). Connections to a node that goes down are closed at once, so a
# client's reconnect lands on a live node.
galera_balancer_start() {
    local dir=$1 p=$2 here check_password
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    if [ ! -f "$dir/check.cnf" ]; then
        check_password=$(openssl rand -hex 16)
        (umask 077; printf '[client]\nuser=dervani_denetim\npassword=%s\n' "$check_password" >"$dir/check.cnf")
        # the login sees its node's status and nothing else (no rights at all)
        mariadb --no-defaults -h127.0.0.1 -P"$((p + 1))" -uroot -e "
          create or replace user 'dervani_denetim'@'127.0.0.1' identified by '$check_password'
              with max_user_connections 6;"
    fi
    cat >"$dir/haproxy.cfg" <<EOF
global
    daemon
    pidfile $dir/haproxy.pid
    maxconn 4000
    external-check
    insecure-fork-wanted
    setenv DERVANI_CHECK_CNF $dir/check.cnf
    # the nodes' states and counters for the operator (socat - UNIX:DIR/haproxy.sock, "show stat")
    stats socket $dir/haproxy.sock mode 600 level operator

defaults
    mode tcp
    timeout connect 3s
    # a dealer's program may sit idle between actions for hours (the server's own limit ends it)
    timeout client 8h
    timeout server 8h

listen dervani
    bind 127.0.0.1:$p
    balance leastconn
    # a connection refused by a node that just died goes to another one before the checks
    # have marked it down
    retries 2
    option redispatch 1
    option external-check
    external-check path "/usr/bin:/bin"
    external-check command $here/server/db/tools/cluster-node-check
    # A node is marked down after three failed checks in a row, and its sessions are closed
    # then. A check may take up to 5 s: without "timeout check" HAProxy would end it after
    # "inter", and a node that answers slowly because it is busy would be marked down and every
    # dealer on it cut off. A dead node refuses the connection at once, so it is out within
    # about 4 s (one check at "inter", then two at "fastinter").
    timeout check 5s
    default-server check inter 2s fastinter 1s fall 3 rise 2 on-marked-down shutdown-sessions
    server node1 127.0.0.1:$((p + 1))
    server node2 127.0.0.1:$((p + 2))
    server node3 127.0.0.1:$((p + 3))
EOF
    haproxy -f "$dir/haproxy.cfg" || return 1
    local i
    for i in $(seq 1 100); do
        mariadb --no-defaults -h127.0.0.1 -P"$p" -uroot -e 'select 1' >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "HAProxy did not start on port $p" >&2
    return 1
}

galera_balancer_stop() {
    local dir=$1 pid
    [ -f "$dir/haproxy.pid" ] || return 0
    pid=$(cat "$dir/haproxy.pid")
    kill "$pid" 2>/dev/null || return 0
    while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
    rm -f "$dir/haproxy.pid"
}
