#!/usr/bin/env python3
"""A version-file server on 127.0.0.1 for the update-check tests: prints its
port, then answers fixed routes (bodies, errors, redirect chains)."""
import http.server
import sys

loop_max = -1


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

    def do_GET(self):
        global loop_max
        path = self.path
        if path == "/version/Trawlixxt.txt":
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


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    sys.exit(0)
