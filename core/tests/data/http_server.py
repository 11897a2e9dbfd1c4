#!/usr/bin/env python3
"""A box-shot server for the product tests, on 127.0.0.1 and a port the system
picks. It prints the port on its first line of output and serves until its
standard input closes.

    GET /boxshots.php?idstring=<id>   the picture address of a product, or a
                                      hostile answer, chosen by the id
    GET /pictures/<name>              a small PNG picture; 404 for missing.png
    GET /queries                      the raw query texts received, one a line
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


PICTURE = png(30, 20)
queries = []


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
        base = "http://127.0.0.1:%d" % self.server.server_address[1]
        if parts.path == "/boxshots.php":
            queries.append(parts.query)
            product = urllib.parse.parse_qs(parts.query).get("idstring", [""])[0]
            answers = {
                "GOOD": (200, base + "/pictures/box.png"),
                "SECOND": (200, base + "/pictures/second.PNG?size=large"),
                "SLOW": (200, base + "/pictures/box.png"),
                "NOPIC": (200, "NOPIC"),
                "NOPICNL": (200, "nopic\n"),
                "EMPTY": (200, ""),
                "FILE": (200, "file:///etc/passwd"),
                "FTP": (200, "ftp://127.0.0.1/box.png"),
                "MISSING": (404, base + "/pictures/box.png"),
                "BADEXT": (200, base + "/pictures/box.hta"),
                "NOEXT": (200, base + "/pictures/box"),
                "PIC404": (200, base + "/pictures/missing.png"),
            }
            if product == "SLOW":
                time.sleep(1.0)
            status, body = answers.get(product, (200, base + "/pictures/box.png"))
            self.answer(status, body)
        elif parts.path == "/pictures/missing.png":
            self.answer(404, "http://127.0.0.1/not-a-picture")
        elif parts.path.startswith("/pictures/"):
            self.answer(200, PICTURE, "image/png")
        elif parts.path == "/queries":
            self.answer(200, "\n".join(queries))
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
