"""The verification queue is bounded: past it a post gets 503 with Retry-After, and
nothing accepted is dropped; once the flights waiting are checked, a post is taken again.
SIGTERM while a post's body is still coming: the server finishes that request (202, the
flight stored) before it exits, and the next server verifies the flight."""
import os
import signal
import socket
import time
import uuid

from boardlib import *

program, check, game_data, replays = args()
root = scratch("queue")
marks = os.path.join(root, "marks")
os.makedirs(marks)
site = make_site(root)
data = os.path.join(root, "data")
front = check_in_front(root, check)
# The checks wait for this file: the queue stays full until the test lets them go.
hold = os.path.join(root, "go")
env = dict(os.environ, BOARD_TEST_MARKS=marks, BOARD_TEST_HOLD=hold)
board = start_board(program, data, site, front, game_data,
                    ["--no-rate-limit", "--max-waiting", "2"], env=env)

flights = [read(os.path.join(FIXTURES, "flight_%d.orvr" % n)) for n in (1, 2, 3)]
answers = [board.post_flight(f, "Queue %d" % n) for n, f in enumerate(flights)]
expect([a[0] for a in answers] == [202, 202, 503], "three posts on a queue of two: %r" % [a[0] for a in answers])
expect(int(answers[2][1].get("Retry-After", "0")) >= 1, "503 without Retry-After: %r" % (answers[2][1],))
open(hold, "w").close()
for status, _, answer in answers[:2]:
    expect(board.wait_verdict(answer["id"], deadline=20)["state"] == "exact", "an accepted flight was dropped")
status, _, third = board.post_flight(flights[2], "Queue 2")
expect(status == 202, "the queue has room again: %d %r" % (status, third))
expect(board.wait_verdict(third["id"], deadline=20)["state"] == "exact", "the third flight")

# A request in hand when SIGTERM comes is finished.
boundary = uuid.uuid4().hex.encode()
replay = read(os.path.join(replays, "game_over_flight.orvr"))
body = (b"--%s\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nLate\r\n"
        b"--%s\r\nContent-Disposition: form-data; name=\"replay\"; filename=\"f.orvr\"\r\n\r\n%s\r\n--%s--\r\n"
        % (boundary, boundary, replay, boundary))
s = socket.create_connection(("127.0.0.1", board.port), timeout=10)
s.sendall(b"POST /api/flights HTTP/1.1\r\nHost: b\r\nContent-Type: multipart/form-data; boundary=%s\r\n"
          b"Content-Length: %d\r\n\r\n" % (boundary, len(body)) + body[:len(body) // 2])
time.sleep(0.3)
board.proc.send_signal(signal.SIGTERM)
time.sleep(0.3)
expect(board.proc.poll() is None, "the server exited with a request in hand")
s.sendall(body[len(body) // 2:])
answer = b""
while not answer.endswith(b"}\n"):  # the whole answer: its JSON ends the body
    chunk = s.recv(65536)
    if not chunk:
        break
    answer += chunk
s.close()
expect(answer.startswith(b"HTTP/1.1 202 "), "the request in hand at SIGTERM: %r" % answer[:120])
late = int(answer.split(b'"id":')[1].split(b",")[0])
expect(board.stop(deadline=10) == 0, "SIGTERM: the server did not exit with 0")
board = start_board(program, data, site, front, game_data, ["--no-rate-limit"], env=env)
expect(board.wait_verdict(late, deadline=20)["state"] == "exact", "the flight posted at SIGTERM")
expect(board.stop() == 0, "SIGTERM: the second server did not exit with 0")
print("PASS")
