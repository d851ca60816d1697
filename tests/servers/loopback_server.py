#!/usr/bin/env python3
"""A loopback HTTP and HTTPS server for the tests.

Usage: loopback_server.py --dir DIR [--lifetime SECONDS] [--name HOST ...]

Listens on 127.0.0.1 only, on two ports the system picks: one plain HTTP, one
HTTPS with a self-signed certificate made with openssl at start-up for the
given host names (plus localhost and 127.0.0.1). Files in DIR:

  routes.json   read again by the server when another file or other bytes
                stand at its name (the test writes it, best by writing
                another file and renaming it):
                  {"/path": RESPONSE or [RESPONSE, ...], ...}
                A list answers its requests in turn, its last response
                repeating; writing a new routes.json starts every list anew.
                RESPONSE: {"status": 200, "body": "text", "repeat": 1,
                  "headers": {"Location": "..."}, "delay": 0.0,
                  "truncate": null}
                  body      the body text, sent as ISO 8859-1 bytes, "repeat"
                            times over
                  delay     seconds to wait before answering
                  truncate  send only this many body bytes and close the
                            connection (Content-Length announces the whole)
                  framing   "length" (default): a Content-Length header;
                            "close": no length, the body ends when the
                            connection closes; "chunked": chunked coding,
                            ended by the last chunk unless truncated
                  drip      [BYTES, SECONDS]: send the body BYTES at a time
                            with a pause of SECONDS after each piece
                A path without a route gets 404.
  cert.pem      the certificate (written by the server; trust it as the CA)
  ports         "https PORT\nhttp PORT\n", written once both ports listen
  requests.log  one block per request, written before it is answered:
                  "TIME SCHEME REQUEST-LINE\n" (TIME in seconds since the
                  epoch), each header line as received, the line
                  "X-Loopback-Peer: PORT" with the client's port, then an
                  empty line
  answers.log   "TIME REQUEST-LINE\n" for each request, written after its
                delay, just before the first byte of its answer goes out: a
                request not in it was never answered

The server stops by itself after --lifetime seconds (default 900), or as soon
as the process that started it has ended.
"""

import argparse
import http.server
import json
import os
import socket
import ssl
import subprocess
import sys
import threading
import time


class State:
    def __init__(self, folder):
        self.folder = folder
        self.lock = threading.Lock()
        # The routes.json read last, kept open so that no later file can get
        # its inode number, and what it was when read.
        self.routes_file = None
        self.routes_stamp = None
        self.routes = {}
        self.served = {}

    @staticmethod
    def stamp(st):
        return (st.st_dev, st.st_ino, st.st_size, st.st_mtime_ns)

    def take_routes(self):
        """Reads routes.json only when it changed: a request costs the same
        whatever the size of the table."""
        path = os.path.join(self.folder, "routes.json")
        try:
            now = self.stamp(os.stat(path))
        except FileNotFoundError:
            now = None
        if now == self.routes_stamp:
            return
        if self.routes_file:
            self.routes_file.close()
            self.routes_file = None
        try:
            self.routes_file = open(path, encoding="utf-8")
            # What was read, should another file have taken the name since.
            self.routes_stamp = self.stamp(os.fstat(self.routes_file.fileno()))
            text = self.routes_file.read()
        except FileNotFoundError:
            self.routes_stamp = None
            text = "{}"
        self.routes = json.loads(text)
        self.served = {}

    def response_for(self, path):
        with self.lock:
            self.take_routes()
            route = self.routes.get(path)
            if route is None:
                return {"status": 404, "body": "not found"}
            if isinstance(route, list):
                index = self.served.get(path, 0)
                self.served[path] = index + 1
                return route[min(index, len(route) - 1)]
            return route

    def log(self, scheme, request_line, header_lines):
        with self.lock:
            with open(os.path.join(self.folder, "requests.log"), "a", encoding="latin-1") as f:
                f.write("%.6f %s %s\n" % (time.time(), scheme, request_line))
                for line in header_lines:
                    f.write(line + "\n")
                f.write("\n")

    def log_answer(self, request_line):
        with self.lock:
            with open(os.path.join(self.folder, "answers.log"), "a", encoding="latin-1") as f:
                f.write("%.6f %s\n" % (time.time(), request_line))


class Server(http.server.ThreadingHTTPServer):
    # Tests start dozens of clients at once. With the default queue of 5 the
    # kernel drops the connects beyond it, and each then waits out TCP's
    # back-off (1, 3, 7, 15, 31 s), which on a loaded machine outlasts the
    # client's connect time-out.
    request_queue_size = 256


def make_handler(state, scheme):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        # Headers and body go out in separate writes; without this a kept-alive
        # connection waits for the client's delayed acknowledgement each time.
        disable_nagle_algorithm = True

        def do_GET(self):
            header_lines = ["%s: %s" % (k, v) for k, v in self.headers.items()]
            # The client's port tells the tests which requests shared a connection.
            header_lines.append("X-Loopback-Peer: %d" % self.client_address[1])
            state.log(scheme, self.requestline, header_lines)
            response = state.response_for(self.path)
            delay = float(response.get("delay", 0))
            if delay > 0:
                time.sleep(delay)
            state.log_answer(self.requestline)
            body = response.get("body", "").encode("latin-1") * int(response.get("repeat", 1))
            self.send_response(int(response.get("status", 200)))
            for name, value in response.get("headers", {}).items():
                self.send_header(name, value)
            framing = response.get("framing", "length")
            truncate = response.get("truncate")
            if framing == "length":
                self.send_header("Content-Length", str(len(body)))
            elif framing == "chunked":
                self.send_header("Transfer-Encoding", "chunked")
            closing = truncate is not None or framing == "close"
            if closing:
                self.send_header("Connection", "close")
            self.end_headers()
            sent = body if truncate is None else body[: int(truncate)]
            drip = response.get("drip")
            step, pause = (int(drip[0]), float(drip[1])) if drip else (max(len(sent), 1), 0)
            for start in range(0, len(sent), step):
                piece = sent[start:start + step]
                if framing == "chunked":
                    piece = b"%x\r\n" % len(piece) + piece + b"\r\n"
                self.wfile.write(piece)
                self.wfile.flush()
                if pause > 0:
                    time.sleep(pause)
            if framing == "chunked" and truncate is None:
                self.wfile.write(b"0\r\n\r\n")
                self.wfile.flush()
            if closing:
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_RDWR)

        def log_message(self, format, *args):
            pass

    return Handler


def make_certificate(folder, names):
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    alt = ",".join(["DNS:" + n for n in names + ["localhost"]] + ["IP:127.0.0.1"])
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
         "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=loopback test server",
         "-addext", "subjectAltName=" + alt],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def main():
    parser = argparse.ArgumentParser(description="Loopback HTTP and HTTPS server for tests")
    parser.add_argument("--dir", required=True)
    parser.add_argument("--lifetime", type=float, default=900)
    parser.add_argument("--name", action="append", default=[])
    args = parser.parse_args()

    state = State(args.dir)
    cert, key = make_certificate(args.dir, args.name)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)

    servers = {}
    for scheme in ("https", "http"):
        server = Server(("127.0.0.1", 0), make_handler(state, scheme))
        server.daemon_threads = True
        # Clients that hang up or reject the certificate are part of the tests.
        server.handle_error = lambda request, address: None
        if scheme == "https":
            # Handshake in the request thread, so that a client that never
            # finishes it cannot hold up the others.
            server.socket = context.wrap_socket(server.socket, server_side=True,
                                                do_handshake_on_connect=False)
        servers[scheme] = server
        threading.Thread(target=server.serve_forever, daemon=True).start()

    ports = "".join("%s %d\n" % (s, servers[s].server_address[1]) for s in ("https", "http"))
    with open(os.path.join(args.dir, "ports.tmp"), "w") as f:
        f.write(ports)
    os.rename(os.path.join(args.dir, "ports.tmp"), os.path.join(args.dir, "ports"))

    parent = os.getppid()
    deadline = time.monotonic() + args.lifetime
    while time.monotonic() < deadline and os.getppid() == parent:
        time.sleep(0.2)
    sys.exit(0)


if __name__ == "__main__":
    main()
