"""What the board's end-to-end tests share: a scratch folder, the real server started on
a free loopback port and stopped on every way out, HTTP on loopback, and waits that each
have a short deadline of their own and say what they waited for.

Usage in a test: board = start_board(...); ...; everything started is ended at exit, and
a test killed outright takes its servers with it (they get SIGKILL when it dies)."""
import atexit
import ctypes
import http.client
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(os.path.dirname(HERE), "fixtures")
_started = []
_folders = []


def fail(message):
    print("FAIL: " + message, file=sys.stderr, flush=True)
    for board in _started:
        board.dump_log()
    sys.exit(1)


def _cleanup():
    for board in reversed(_started):
        board.kill()
    for folder in _folders:
        shutil.rmtree(folder, ignore_errors=True)


atexit.register(_cleanup)
for _sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
    signal.signal(_sig, lambda *_: sys.exit(1))


def scratch(name):
    folder = tempfile.mkdtemp(prefix="orvendale-board-%s." % name)
    _folders.append(folder)
    return folder


def _die_with_parent():
    # PR_SET_PDEATHSIG: the server dies with this test, even when the test is killed.
    ctypes.CDLL("libc.so.6").prctl(1, signal.SIGKILL)


def args():
    """BOARD CHECK GAME_DATA GAME_REPLAYS from the command line (CTest passes them)."""
    if len(sys.argv) < 5:
        fail("usage: %s ORVENDALE_BOARD ORVENDALE_CHECK GAME_DATA_DIR GAME_REPLAYS_DIR" % sys.argv[0])
    return tuple(os.path.abspath(a) for a in sys.argv[1:5])


def make_site(root):
    """A small site: an index page, a file outside it and links that lead out."""
    site = os.path.join(root, "site")
    os.makedirs(site)
    with open(os.path.join(site, "index.html"), "w") as f:
        f.write("<!DOCTYPE html><title>Orvendale</title>the game's page\n")
    with open(os.path.join(root, "secret.txt"), "w") as f:
        f.write("not for the web\n")
    os.symlink(os.path.join(root, "secret.txt"), os.path.join(site, "out.txt"))
    os.symlink(root, os.path.join(site, "up"))
    return site


class Board:
    def __init__(self, program, data, site, check, game_data, extra, env=None):
        self.command = [program, "--data", data, "--site", site, "--check", check,
                        "--game-data", game_data, "--port", "0"] + extra
        self.log_path = data + ".log"
        self.env = env
        self.proc = None
        self.port = None

    def start(self, deadline=15):
        self.log = open(self.log_path, "ab")
        self.proc = subprocess.Popen(self.command, stdout=subprocess.PIPE, stderr=self.log,
                                     preexec_fn=_die_with_parent, env=self.env)
        end = time.time() + deadline
        line = b""
        while time.time() < end and not line.endswith(b"\n"):
            ready, _, _ = select.select([self.proc.stdout], [], [], 0.2)
            if ready:
                chunk = os.read(self.proc.stdout.fileno(), 1)
                if not chunk:
                    break
                line += chunk
        text = line.decode(errors="replace")
        if "listening on http://127.0.0.1:" not in text:
            fail("the board did not say where it listens within %d s (said %r; exit %s)"
                 % (deadline, text, self.proc.poll()))
        self.port = int(text.split("127.0.0.1:")[1].split("/")[0])
        return self

    def dump_log(self):
        if self.log_path and os.path.exists(self.log_path):
            with open(self.log_path, errors="replace") as f:
                sys.stderr.write("--- the board's log (%s):\n%s" % (self.log_path, f.read()[-4000:]))

    def stop(self, sig=signal.SIGTERM, deadline=10):
        """Ends the server with `sig`; returns its exit status."""
        if not self.proc or self.proc.poll() is not None:
            return self.proc.poll() if self.proc else None
        self.proc.send_signal(sig)
        try:
            return self.proc.wait(deadline)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            fail("the board did not stop within %d s of signal %d" % (deadline, sig))

    def kill(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    # --- HTTP ------------------------------------------------------------------------
    def request(self, method, path, body=None, headers=None):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            conn.request(method, path, body=body, headers=headers or {})
            r = conn.getresponse()
            return r.status, dict(r.getheaders()), r.read()
        finally:
            conn.close()

    def get_json(self, path):
        status, _, body = self.request("GET", path)
        return status, json.loads(body) if body else None

    def post_flight(self, replay, name, token=None, extra_fields=None):
        """POSTs a replay (bytes) as the game's page would: a multipart form."""
        boundary = uuid.uuid4().hex
        parts = []
        fields = [("name", name.encode() if isinstance(name, str) else name)]
        if token is not None:
            fields.append(("token", token.encode()))
        fields += [(k, v.encode()) for k, v in (extra_fields or {}).items()]
        for key, value in fields:
            parts.append(b"--%s\r\nContent-Disposition: form-data; name=\"%s\"\r\n\r\n%s\r\n"
                         % (boundary.encode(), key.encode(), value))
        parts.append(b"--%s\r\nContent-Disposition: form-data; name=\"replay\"; filename=\"flight.orvr\"\r\n"
                     b"Content-Type: application/octet-stream\r\n\r\n%s\r\n" % (boundary.encode(), replay))
        parts.append(b"--%s--\r\n" % boundary.encode())
        status, headers, body = self.request(
            "POST", "/api/flights", body=b"".join(parts),
            headers={"Content-Type": "multipart/form-data; boundary=" + boundary})
        try:
            answer = json.loads(body)
        except ValueError:
            answer = {"raw": body.decode(errors="replace")}
        return status, headers, answer

    def wait_verdict(self, flight_id, deadline=30):
        """Polls the flight until it is no longer waiting; its status."""
        end = time.time() + deadline
        while time.time() < end:
            status, answer = self.get_json("/api/flights/%d" % flight_id)
            if status != 200:
                fail("flight %d: status %d while waiting for its verdict" % (flight_id, status))
            if answer["state"] != "waiting":
                return answer
            time.sleep(0.05)
        fail("flight %d was still waiting for its verdict after %d s" % (flight_id, deadline))


def start_board(program, data, site, check, game_data, extra=None, env=None):
    board = Board(program, data, site, check, game_data, extra or [], env)
    _started.append(board)
    return board.start()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def check_lines(check, game_data, files):
    """What the real check prints for these files, run by hand in a folder of the data
    files: what the board's verdicts are held against."""
    folder = scratch("check")
    for name in ("crfighter.3ds", "font.txt", "font_tech.tga", "font_vimra.tga"):
        os.symlink(os.path.join(os.path.abspath(game_data), name), os.path.join(folder, name))
    names = []
    for i, data in enumerate(files):
        names.append("f%d.orvr" % i)
        with open(os.path.join(folder, names[-1]), "wb") as f:
            f.write(data)
    out = subprocess.run([check] + names, cwd=folder, capture_output=True, timeout=60).stdout.decode()
    lines = {}
    for line in out.splitlines():
        file, _, rest = line.partition(": ")
        lines[file] = rest
    return [lines.get(n, "") for n in names]


def expect(condition, message):
    if not condition:
        fail(message)


def blocks(data):
    """(start, length) of each block's payload in a replay of version 3 to 5 (version 4's
    header has the steering's 12 bytes more, version 5's the day's 16 after them)."""
    version = int.from_bytes(data[8:12], "little")
    at, found = 32 + 44 + (12 if version >= 4 else 0) + (16 if version >= 5 else 0), []
    while at + 8 <= len(data):
        length = int.from_bytes(data[at:at + 4], "little")
        found.append((at + 4, length))
        at += 4 + length + 4
    return found


def forge(data, block, offset, xor):
    """A replay with one payload byte changed and that block's CRC made right again, as a
    forger would: the file reads as whole, and only the game's re-flight can tell."""
    import zlib
    start, length = blocks(data)[block]
    if offset < 0:
        offset += length  # from the payload's end
    b = bytearray(data)
    b[start + offset] ^= xor
    crc = zlib.crc32(bytes(b[start:start + length]))
    b[start + length:start + length + 4] = crc.to_bytes(4, "little")
    return bytes(b)


def check_in_front(folder, real_check):
    """A program standing in front of the real check, for the tests of a check that
    misbehaves: a flight starting with CRSH crashes it, one with HANG hangs it, with
    BOARD_TEST_SLOW=N in its environment it waits N seconds before the real check, and with
    BOARD_TEST_HOLD=PATH until PATH exists (the check's deadline still holds). Each
    start leaves an empty file in $BOARD_TEST_MARKS (the check may write nothing, but an
    empty file is nothing)."""
    path = os.path.join(folder, "check-in-front")
    with open(path, "w") as f:
        f.write("""#!/bin/sh
[ "$1" = --data-hash ] && exec %s --data-hash
: > "$BOARD_TEST_MARKS/started-$$"
case "$(head -c 4 "$1")" in
  CRSH) kill -SEGV $$ ;;
  HANG) exec sleep 1000 ;;
esac
[ -n "$BOARD_TEST_SLOW" ] && sleep "$BOARD_TEST_SLOW"
if [ -n "$BOARD_TEST_HOLD" ]; then
  while [ ! -e "$BOARD_TEST_HOLD" ]; do sleep 0.05; done
fi
exec %s "$@"
""" % (real_check, real_check))
    os.chmod(path, 0o755)
    return path


def wait_for(what, predicate, deadline):
    end = time.time() + deadline
    while time.time() < end:
        if predicate():
            return
        time.sleep(0.05)
    fail("waited %d s for %s" % (deadline, what))
