"""Two board processes on one private PostgreSQL (Debian's own binaries, a scratch
cluster on a free loopback port, stopped at the end also on failure): fifty flights sent
to both at once are each checked exactly once, and the board is the same from either."""
import concurrent.futures
import os
import pwd
import signal
import socket
import subprocess
import time

import boardlib
from boardlib import *

PG_BIN = "/usr/lib/postgresql/15/bin"
program, check, game_data, replays = args()
root = scratch("postgres")

# initdb refuses root: the cluster is made and run by the postgres user, in a folder it owns.
as_user = []
if os.getuid() == 0:
    user = pwd.getpwnam("postgres")
    os.chown(root, user.pw_uid, user.pw_gid)
    os.chmod(root, 0o755)
    as_user = ["setpriv", "--reuid=postgres", "--regid=postgres", "--init-groups"]
cluster = os.path.join(root, "cluster")
with socket.socket() as s:
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
made = subprocess.run(as_user + [PG_BIN + "/initdb", "-D", cluster, "-A", "trust", "-U", "board", "--no-sync"],
                      capture_output=True, timeout=60)
expect(made.returncode == 0, "initdb: %s" % made.stderr.decode()[-2000:])


class Postgres:
    def __init__(self):
        self.log = open(os.path.join(root, "postgres.log"), "wb")
        # setpriv execs the server itself, so its parent-death signal is the server's.
        self.proc = subprocess.Popen(
            (as_user or ["setpriv"]) + ["--pdeathsig", "KILL", PG_BIN + "/postgres", "-D", cluster,
                                        "-p", str(port), "-c", "listen_addresses=127.0.0.1",
                                        "-c", "unix_socket_directories=" + root, "-c", "fsync=off"],
            stdout=self.log, stderr=self.log)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGINT)  # fast shutdown
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def dump_log(self):
        with open(os.path.join(root, "postgres.log"), errors="replace") as f:
            sys.stderr.write("--- PostgreSQL's log:\n" + f.read()[-3000:])


pg = Postgres()
boardlib._started.insert(0, pg)  # stopped last, after the boards
wait_for("PostgreSQL to accept connections",
         lambda: subprocess.run([PG_BIN + "/pg_isready", "-q", "-h", "127.0.0.1", "-p", str(port)]).returncode == 0, 30)


def sql(statement):
    r = subprocess.run(["psql", "-X", "-q", "-t", "-A", "-h", "127.0.0.1", "-p", str(port), "-U", "board",
                        "-d", "board", "-c", statement], capture_output=True, timeout=30)
    expect(r.returncode == 0, "psql %r: %s" % (statement, r.stderr.decode()))
    return r.stdout.decode().strip()


created = subprocess.run(["psql", "-X", "-q", "-h", "127.0.0.1", "-p", str(port), "-U", "board", "-d", "postgres",
                          "-c", "CREATE DATABASE board"], capture_output=True, timeout=30)
expect(created.returncode == 0, "CREATE DATABASE: %s" % created.stderr.decode())
database = "postgresql://board@127.0.0.1:%d/board" % port
os.makedirs(os.path.join(root, "web"))
site = make_site(os.path.join(root, "web"))
boards = [start_board(program, os.path.join(root, "data%d" % n), site, check, game_data,
                      ["--no-rate-limit", "--database", database]) for n in (1, 2)]
expect(sql("SELECT MAX(version) FROM schema_version") == "3", "the schema's version is not recorded")

# Fifty different files: the three kept flights and 47 cut off at different lengths.
real = [read(os.path.join(FIXTURES, "flight_%d.orvr" % n)) for n in (1, 2, 3)]
flights = real + [real[i % 3][:len(real[i % 3]) - 100 - 37 * i] for i in range(47)]
expect(len(set(flights)) == 50, "the fifty files are not all different")


def send(i):
    return boards[i % 2].post_flight(flights[i], "Pilot %02d" % i)


with concurrent.futures.ThreadPoolExecutor(16) as pool:
    answers = list(pool.map(send, range(50)))
for i, (status, _, answer) in enumerate(answers):
    expect(status == 202 and not answer["duplicate"], "flight %d: %d %r" % (i, status, answer))
ids = [a[2]["id"] for a in answers]
verdicts = [boards[n % 2].wait_verdict(i, deadline=90) for n, i in enumerate(ids)]
for n, v in enumerate(verdicts):
    expect((v["state"] == "exact") == (n < 3), "flight %d: %r" % (n, v))
# Every verdict is in (ranks no longer move): each flight reads the same from either board.
for n, i in enumerate(ids):
    one, two = (b.get_json("/api/flights/%d" % i)[1] for b in boards)
    expect(one == two, "the two boards disagree on flight %d: %r and %r" % (n, one, two))
expect(sql("SELECT COUNT(*) FROM flights") == "50", "not fifty flights stored")
expect(sql("SELECT COUNT(*) FROM flights WHERE checks_run <> 1") == "0",
       "flights checked other than once: %s" % sql("SELECT id, checks_run FROM flights WHERE checks_run <> 1"))
time.sleep(1.1)  # each board caches its pages for a second
one, two = boards[0].get_json("/api/board"), boards[1].get_json("/api/board")
expect(one == two and one[1]["total"] == 3, "the boards differ: %r and %r" % (one, two))
for b in boards:
    expect(b.stop() == 0, "SIGTERM: a board did not exit with 0")

# A board killed in the middle of a check leaves a claim that expires (twice the check's
# deadline: 6 s here), and the other board verifies the flight then.
marks = os.path.join(root, "marks")
os.makedirs(marks)
front = check_in_front(root, check)
slow = start_board(program, os.path.join(root, "data1"), site, front, game_data,
                   ["--no-rate-limit", "--database", database, "--check-seconds", "3"],
                   env=dict(os.environ, BOARD_TEST_MARKS=marks, BOARD_TEST_SLOW="30"))
flight = real[0][:-1]  # a file the board has not seen
status, _, answer = slow.post_flight(flight, "Pilot 50")
expect(status == 202, "the flight for the killed board: %d %r" % (status, answer))
wait_for("the killed board's check to start", lambda: len(os.listdir(marks)) == 1, 10)
slow.stop(signal.SIGKILL)
survivor = start_board(program, os.path.join(root, "data2"), site, front, game_data,
                       ["--no-rate-limit", "--database", database, "--check-seconds", "3"],
                       env=dict(os.environ, BOARD_TEST_MARKS=marks))
v = survivor.wait_verdict(answer["id"], deadline=20)
expect(v["state"] == "refused" and v["reason"].startswith("unusable: "), "after the claim expired: %r" % v)
expect(sql("SELECT checks_run FROM flights WHERE id = %d" % answer["id"]) == "2",
       "the flight was not checked once by each board")
expect(survivor.stop() == 0, "SIGTERM: the surviving board did not exit with 0")
print("PASS")
