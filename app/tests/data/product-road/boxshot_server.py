#!/usr/bin/env python3
"""The maker's box-shot server as the product tests need it, on 127.0.0.1 at a
port the system picks. Prints the port and its process id on its first line,
then serves until it is terminated or 120 s have passed.

    GET /boxshots.php?idstring=<id>   the address of /pictures/<id>.png
    GET /pictures/<name>.png          a 120 x 90 PNG box shot
"""
import http.server
import os
import struct
import threading
import time
import urllib.parse
import zlib


def png(width, height):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    rows = b""
    for y in range(height):
        row = b"\x00"
        for x in range(width):
            # A blue box with a white band, so that a picture shows in a shot.
            row += b"\xff\xff\xff" if 35 <= y < 55 else bytes((30, 90 + x % 60, 200))
        rows += row
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


PICTURE = png(120, 90)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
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
            self.answer(200, "http://127.0.0.1:%d/pictures/%s.png" % (self.server.server_address[1],
                                                                       urllib.parse.quote(product)))
        elif parts.path.startswith("/pictures/") and parts.path.endswith(".png"):
            self.answer(200, PICTURE, "image/png")
        else:
            self.answer(404, "not found")


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
threading.Thread(target=server.serve_forever, daemon=True).start()
print(server.server_address[1], os.getpid(), flush=True)
time.sleep(120)
