#!/usr/bin/env python3
"""The server's CPU time for a statement, which a busy machine does not stretch as it stretches
the wall-clock time: runs the statement N times in one mariadb session (rows read and thrown
away) and reads the CPU time of the server thread serving that session from /proc around each
run. The server must run on this machine (a private one, e.g. the benchmark's).

    server/db/tools/call_cpu_time.py --port P --database D --pid-file F [--runs N] [--compress]
                                     [--user root] FILE

FILE holds the statement (e.g. a pr_stok_sorgulama call as the client sends it). --compress
connects with protocol compression, as the client does: the difference is the cost of
compressing the rows. Prints the best and the median CPU time and the bytes of the rows."""
import argparse
import os
import subprocess
import sys

parser = argparse.ArgumentParser()
parser.add_argument('--port', required=True)
parser.add_argument('--database', required=True)
parser.add_argument('--pid-file', required=True, help='the server\'s pid file (build/bench-db/mysqld.pid)')
parser.add_argument('--user', default='root')
parser.add_argument('--runs', type=int, default=5)
parser.add_argument('--compress', action='store_true')
parser.add_argument('file')
a = parser.parse_args()

statement = open(a.file, encoding='utf-8').read().strip().rstrip(';')
command = ['mariadb', '--no-defaults', '--default-character-set=utf8mb4', '-h127.0.0.1', '-P' + a.port,
           '-u' + a.user, '-B', '-N', '-n', '--skip-ssl'] + (['--compress'] if a.compress else []) + [a.database]
session = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
END = b'@@call_cpu_time_end@@'


def run(sql):
    """Runs sql; returns its first output line and the bytes of its output."""
    session.stdin.write((sql + ';\nselect \'' + END.decode() + '\';\n').encode('utf-8'))
    session.stdin.flush()
    first, size = None, 0
    while True:
        line = session.stdout.readline()
        if not line:
            sys.exit('the session ended (see the error above)')
        if line.strip() == END:
            return first, size
        first = first if first is not None else line
        size += len(line)


thread = int(run('select tid from information_schema.processlist where id = connection_id()')[0])
pid = int(open(a.pid_file).read())
ticks = os.sysconf('SC_CLK_TCK')


def cpu_ms():
    fields = open(f'/proc/{pid}/task/{thread}/stat').read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000.0 / ticks  # utime + stime


times = []
size = 0
for _ in range(a.runs):
    before = cpu_ms()
    size = run(statement)[1]
    times.append(cpu_ms() - before)
times.sort()
print(f'server cpu: best {times[0]:.0f} ms, median {times[len(times) // 2]:.0f} ms '
      f'({a.runs} runs, {"compressed" if a.compress else "uncompressed"}); rows {size} bytes as text')
