#!/usr/bin/env python3
"""A stand-in for the maker's servers in the product tests: the box-shot
server and the translation service, on 127.0.0.1 at a port the system picks.

Usage: maker_server.py [EXPECT.json REPORT.json [STATUS [DELAY]]]

Prints the port and its process id on its first line, then serves until it is
terminated or 120 s have passed.

    GET /boxshots.php?idstring=<id>   the address of /pictures/<id>.png;
                                      "nopic" for NOPIC; ids starting with
                                      SLOW are answered after two seconds
    GET /pictures/<name>              a 120 x 90 PNG box shot, red in its middle
    GET /queries                      the product ids asked for, one a line

Given EXPECT.json, the server answers one multipart form POST and ends after
it, or after 60 s: the text fields and the zip archive's entries are compared
byte for byte with EXPECT.json ({"fields": {...}, "entries": {name: base64
content}}); REPORT.json receives what arrived and the differences. The answer
is STATUS when given, else 200 when everything matched and 422 when not; a
STATUS of 0 leaves that choice, and DELAY seconds pass before the answer.
"""
import base64
import email.parser
import email.policy
import http.server
import io
import json
import os
import struct
import sys
import threading
import time
import urllib.parse
import zipfile
import zlib


def box_shot(width, height):
    # A blue box with a red band across its middle: it shows in a screenshot,
    # and a test reading the picture's centre knows it from the loading one.
    lines = []
    for y in range(height):
        band = 35 <= y < 55
        lines.append(b"\x00" + b"".join(b"\xff\x00\x00" if band else bytes((30, 90 + x % 60, 200))
                                        for x in range(width)))
    parts = [(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)),
             (b"IDAT", zlib.compress(b"".join(lines))), (b"IEND", b"")]
    out = bytearray(b"\x89PNG\r\n\x1a\n")
    for kind, data in parts:
        out += struct.pack(">I", len(data)) + kind + data
        out += struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return bytes(out)


PICTURE = box_shot(120, 90)
asked = []
asked_lock = threading.Lock()
finished = threading.Event()
upload = None
if len(sys.argv) > 2:
    upload = {"expect": json.load(open(sys.argv[1])), "report": sys.argv[2],
              "status": int(sys.argv[3]) if len(sys.argv) > 3 else 0,
              "delay": float(sys.argv[4]) if len(sys.argv) > 4 else 0}


def check_upload(content_type, body):
    """What arrived in the form and how it differs from what was expected."""
    head = "Content-Type: %s\r\n\r\n" % content_type
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head.encode() + body)
    fields, files, problems = {}, [], []
    for part in message.iter_parts():
        name = part.get_param("name", header="content-disposition")
        filename = part.get_param("filename", header="content-disposition")
        payload = part.get_payload(decode=True)
        if filename is None:
            fields[name] = payload.decode("utf-8")
        else:
            files.append({"name": name, "filename": filename, "type": part.get_content_type(),
                          "data": payload})
    if fields != upload["expect"]["fields"]:
        problems.append("fields differ")
    entries = {}
    for f in files:
        try:
            with zipfile.ZipFile(io.BytesIO(f["data"])) as archive:
                for info in archive.infolist():
                    entries[info.filename] = base64.b64encode(archive.read(info)).decode()
        except zipfile.BadZipFile:
            problems.append("not a zip: " + f["filename"])
    if entries != upload["expect"]["entries"]:
        problems.append("entries differ")
    return {"fields": fields, "entries": sorted(entries),
            "files": [{k: v for k, v in f.items() if k != "data"} for f in files], "problems": problems}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body, kind="text/plain"):
        data = body if isinstance(body, bytes) else body.encode("utf-8")
        self.send_response(status)
        for name, value in (("Content-Type", kind), ("Content-Length", str(len(data)))):
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        parts = urllib.parse.urlsplit(self.path)
        if parts.path == "/boxshots.php":
            product = urllib.parse.parse_qs(parts.query).get("idstring", [""])[0]
            with asked_lock:
                asked.append(product)
            if product.startswith("SLOW"):
                time.sleep(2.0)
            here = "http://127.0.0.1:%d" % self.server.server_address[1]
            self.reply(200, "nopic" if product == "NOPIC"
                       else "%s/pictures/%s.png" % (here, urllib.parse.quote(product)))
        elif parts.path.startswith("/pictures/"):
            self.reply(200, PICTURE, "image/png")
        elif parts.path == "/queries":
            with asked_lock:
                self.reply(200, "\n".join(asked))
        else:
            self.reply(404, "not found")

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        if upload is None:
            self.reply(404, "not found")
            return
        report = {"path": self.path, **check_upload(self.headers.get("Content-Type", ""), body)}
        with open(upload["report"], "w") as out:
            json.dump(report, out, indent=1)
        status = upload["status"] or (422 if report["problems"] else 200)
        time.sleep(upload["delay"])
        self.close_connection = True
        try:
            self.reply(status, "ok")
        except OSError:
            pass  # the client gave up
        finished.set()


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
threading.Thread(target=server.serve_forever, daemon=True).start()
print(server.server_address[1], os.getpid(), flush=True)
finished.wait(60 if upload else 120)
