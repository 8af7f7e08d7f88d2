#!/usr/bin/env python3
"""A version-file server on 127.0.0.1 for the update-check tests: prints its
port, then answers fixed routes (bodies, errors, redirect chains)."""
import http.server
import sys
import time

loop_max = -1
# Bytes the last oversized answer got out before the client hung up, as
# "done N"; "running" while it is still being sent.
big_sent = "none"


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send(self, status, body=b"", location=None):
        self.send_response(status)
        if location is not None:
            self.send_header("Location", location)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_big(self, announce):
        """Up to 400 MiB of body, until the client hangs up."""
        global big_sent
        total = 400 * 1024 * 1024
        chunk = b"9" * 65536
        sent = 0
        big_sent = "running"
        self.send_response(200)
        if announce:
            self.send_header("Content-Length", str(total))
        self.end_headers()
        try:
            while sent < total:
                self.wfile.write(chunk)
                sent += len(chunk)
        except OSError:
            pass
        big_sent = "done %d" % sent
        self.close_connection = True

    def send_slowly(self):
        """A body that trickles in until the client hangs up (at most 60 s)."""
        self.send_response(200)
        self.send_header("Content-Length", "1000")
        self.end_headers()
        try:
            for _ in range(300):
                self.wfile.write(b"9")
                self.wfile.flush()
                time.sleep(0.2)
        except OSError:
            pass
        self.close_connection = True

    def do_GET(self):
        global loop_max
        path = self.path
        if path == "/big":
            self.send_big(announce=True)
        elif path == "/big-unannounced":
            self.send_big(announce=False)
        elif path == "/big-sent":
            self.send(200, big_sent.encode())
        elif path == "/cap":
            self.send(200, b"9" * 4096)
        elif path == "/slow":
            self.send_slowly()
        elif path == "/version/Trawlixxt.txt":
            self.send(200, b"9.8.7.6\r\n9.8.7.6\r\nignored\r\n")
        elif path == "/newer/version/Trawlixxt.txt":
            self.send(200, b"9.8.7.6\r\n9.8.7.6\r\n")
        elif path == "/same/version/Trawlixxt.txt":
            self.send(200, b"0.0.0.1\n0.0.0.1\n")
        elif path == "/hostile/version/Trawlixxt.txt":
            self.send(200, b'<a href="http://evil.test/">99</a><b>x</b>\n99.0\n')
        elif path == "/empty/version/Trawlixxt.txt":
            self.send(200)
        elif path == "/empty":
            self.send(200)
        elif path == "/missing":
            self.send(404, b"not here")
        elif path == "/ua":
            self.send(200, self.headers.get("User-Agent", "").encode())
        elif path == "/r/abs":
            self.send(302, location="/version/Trawlixxt.txt")
        elif path == "/r/dir/rel":
            self.send(301, location="target.txt")
        elif path == "/r/dir/dot":
            self.send(307, location="./target.txt")
        elif path == "/r/dir/target.txt":
            self.send(200, b"target in dir")
        elif path == "/r/secure":
            self.send(302, location="https://elsewhere/x")
        elif path.startswith("/r/https:"):
            self.send(200, b"relative https")
        elif path.startswith("/loop/"):
            n = int(path[len("/loop/"):])
            loop_max = max(loop_max, n)
            self.send(302, location="/loop/%d" % (n + 1))
        elif path == "/loopmax":
            self.send(200, str(loop_max).encode())
        else:
            self.send(404)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    sys.exit(0)
