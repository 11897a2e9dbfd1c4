#!/usr/bin/env python3
"""A small HTTP(S) server for the client tests, on 127.0.0.1 and a port the
system picks. It prints the port on its first line of output and serves until
it is terminated or its standard input closes.

    http_server.py [--cert CERT --key KEY]
"""

import argparse
import email.parser
import email.policy
import http.server
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def answer(self, status, body=b"", headers=(), content_type="text/plain"):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def raw(self, data):
        self.wfile.write(data)
        self.wfile.flush()
        self.close_connection = True

    def query(self):
        return urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)

    def do_GET(self):
        path = urllib.parse.urlsplit(self.path).path
        if path == "/hello":
            self.answer(200, "hello")
        elif path.startswith("/status/"):
            code = int(path.rsplit("/", 1)[1])
            self.answer(code, "status %d body" % code)
        elif path.startswith("/redirect/"):
            code = int(path.rsplit("/", 1)[1])
            self.answer(code, "moved", [("Location", "/hello")])
        elif path == "/chain":
            self.answer(302, "moved", [("Location", "/redirect/301")])
        elif path == "/loop":
            self.answer(302, "again", [("Location", "/loop")])
        elif path == "/goto":
            self.answer(302, "moved", [("Location", self.query()["to"][0])])
        elif path == "/to-file":
            self.answer(302, "moved", [("Location", "file:///etc/passwd")])
        elif path == "/headers":
            self.raw(b"HTTP/1.1 200 OK\r\n"
                     b"Content-Length: 2\r\n"
                     b"X-Empty:\r\n"
                     b"Set-Cookie: a=1\r\n"
                     b"Set-Cookie: b=2\r\n"
                     b"X-Spaced : value\r\n"
                     b"X-Folded: first\r\n"
                     b"  second\r\n"
                     b"X-Bare: lf\n"
                     b"X-Trailing: kept  \r\n"
                     b"\r\n"
                     b"ok")
        elif path == "/http10":
            self.raw(b"HTTP/1.0 404 Not Found\r\n"
                     b"Content-Type: text/plain\r\n"
                     b"Content-Length: 4\r\n"
                     b"\r\n"
                     b"gone")
        elif path == "/broken":
            self.raw(b"HTCPCP/1.0 418 I'm a teapot\r\n\r\n")
        elif path == "/slow":
            # Headers at once, the body only after the wait.
            wait = float(self.query().get("wait", ["5"])[0])
            self.send_response(200)
            self.send_header("Content-Length", "4")
            self.end_headers()
            self.wfile.flush()
            time.sleep(wait)
            self.wfile.write(b"late")
        elif path == "/echo-headers":
            self.answer(200, json.dumps({k.lower(): v for k, v in self.headers.items()}),
                        content_type="application/json")
        elif path == "/big":
            self.answer(200, b"x" * 200000, content_type="application/octet-stream")
        else:
            self.answer(404, "no such page")

    def read_body(self):
        length = int(self.headers.get("Content-Length", "0"))
        return self.rfile.read(length)

    def do_POST(self):
        path = urllib.parse.urlsplit(self.path).path
        body = self.read_body()
        if path == "/echo":
            self.answer(200, json.dumps({"method": "POST",
                                         "type": self.headers.get("Content-Type", ""),
                                         "body": body.decode("latin-1")}),
                        content_type="application/json")
        elif path == "/upload":
            self.check_upload(body)
        else:
            self.answer(404, "no such page")

    def do_PUT(self):
        body = self.read_body()
        self.answer(200, json.dumps({"method": "PUT", "body": body.decode("latin-1")}),
                    content_type="application/json")

    def check_upload(self, body):
        """Reports the parts in order; the file part is compared byte for
        byte with the file named by the query's "expect"."""
        head = ("Content-Type: %s\r\n\r\n" % self.headers.get("Content-Type", "")).encode("latin-1")
        message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + body)
        expected = open(self.query()["expect"][0], "rb").read()
        lines = []
        for part in message.iter_parts():
            data = part.get_payload(decode=True)
            name = part.get_param("name", header="content-disposition")
            filename = part.get_param("filename", header="content-disposition")
            if filename is None:
                lines.append("field %s=%s" % (name, data.decode("latin-1")))
            else:
                lines.append("file %s filename=%s type=%s size=%d intact=%s"
                             % (name, filename, part.get_content_type(), len(data), data == expected))
        self.answer(200, "\n".join(lines))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert")
    parser.add_argument("--key")
    options = parser.parse_args()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if options.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(options.cert, options.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)

    # The test ends the server by closing our standard input (or by a signal).
    threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True).start()
    sys.stdin.read()
    # Handlers still asleep in a slow answer must not keep the test waiting.
    os._exit(0)


if __name__ == "__main__":
    main()
