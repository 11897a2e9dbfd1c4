#!/usr/bin/env python3
"""A box-shot server for the products page's tests, on 127.0.0.1 and a port the
system picks. It prints the port on its first line and serves until its
standard input closes.

    GET /boxshots.php?idstring=<id>   the address of the product's picture;
                                      "nopic" for NOPIC; ids starting with
                                      SLOW are answered after two seconds
    GET /pictures/<id>.png            a small red PNG picture
    GET /queries                      the product ids asked for, one a line
"""

import http.server
import struct
import sys
import threading
import time
import urllib.parse
import zlib


def png(width, height):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    rows = b"".join(b"\x00" + b"\xff\x00\x00" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


PICTURE = png(40, 60)
asked = []
lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def answer(self, status, body, content_type="text/plain"):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        parts = urllib.parse.urlsplit(self.path)
        if parts.path == "/boxshots.php":
            product = urllib.parse.parse_qs(parts.query).get("idstring", [""])[0]
            with lock:
                asked.append(product)
            if product.startswith("SLOW"):
                time.sleep(2.0)
            if product == "NOPIC":
                self.answer(200, "nopic")
            else:
                base = "http://127.0.0.1:%d" % self.server.server_address[1]
                self.answer(200, base + "/pictures/" + urllib.parse.quote(product) + ".png")
        elif parts.path.startswith("/pictures/"):
            self.answer(200, PICTURE, "image/png")
        elif parts.path == "/queries":
            with lock:
                self.answer(200, "\n".join(asked))
        else:
            self.answer(404, "not found")


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
