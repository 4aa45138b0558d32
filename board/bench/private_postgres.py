"""A private PostgreSQL for the benchmarks: Debian's own binaries, a scratch cluster on a
free loopback port, run by the postgres user when we are root (initdb refuses root),
stopped when the benchmark ends, also on failure."""
import atexit
import glob
import os
import pwd
import shutil
import signal
import socket
import subprocess
import tempfile
import time


def _bin():
    found = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"))
    if not found:
        raise SystemExit("no PostgreSQL server binaries under /usr/lib/postgresql (scripts/setup.sh installs them)")
    return os.path.dirname(found[-1])


class PrivatePostgres:
    def __init__(self, settings=()):
        self.root = tempfile.mkdtemp(prefix="board-bench-pg.")
        self.as_user = []
        if os.getuid() == 0:
            user = pwd.getpwnam("postgres")
            os.chown(self.root, user.pw_uid, user.pw_gid)
            self.as_user = ["setpriv", "--reuid=postgres", "--regid=postgres", "--init-groups"]
        pg = _bin()
        cluster = os.path.join(self.root, "cluster")
        made = subprocess.run(self.as_user + [pg + "/initdb", "-D", cluster, "-A", "trust", "-U", "board", "--no-sync"],
                              capture_output=True, timeout=120)
        if made.returncode != 0:
            raise SystemExit("initdb: " + made.stderr.decode()[-2000:])
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            self.port = s.getsockname()[1]
        options = []
        for setting in ("listen_addresses=127.0.0.1", "unix_socket_directories=" + self.root) + tuple(settings):
            options += ["-c", setting]
        self.log = open(os.path.join(self.root, "postgres.log"), "wb")
        self.proc = subprocess.Popen((self.as_user or ["setpriv"]) + ["--pdeathsig", "KILL", pg + "/postgres", "-D", cluster,
                                     "-p", str(self.port)] + options, stdout=self.log, stderr=self.log)
        atexit.register(self.stop)
        deadline = time.time() + 60
        while subprocess.run([pg + "/pg_isready", "-q", "-h", "127.0.0.1", "-p", str(self.port)]).returncode != 0:
            if self.proc.poll() is not None or time.time() > deadline:
                raise SystemExit("PostgreSQL did not start; see " + os.path.join(self.root, "postgres.log"))
            time.sleep(0.2)
        self.psql("postgres", "CREATE DATABASE board")
        self.address = "postgresql://board@127.0.0.1:%d/board" % self.port

    def psql(self, database, statement):
        r = subprocess.run(["psql", "-X", "-q", "-t", "-A", "-h", "127.0.0.1", "-p", str(self.port), "-U", "board",
                            "-d", database, "-c", statement], capture_output=True, timeout=600)
        if r.returncode != 0:
            raise SystemExit("psql %r: %s" % (statement, r.stderr.decode()))
        return r.stdout.decode().strip()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGINT)  # fast shutdown
            try:
                self.proc.wait(30)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        shutil.rmtree(self.root, ignore_errors=True)
