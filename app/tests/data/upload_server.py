#!/usr/bin/env python3
"""A one-request stand-in for the translation service.

Usage: upload_server.py EXPECT.json REPORT.json [STATUS [DELAY]]

Listens on 127.0.0.1 at a free port, prints the port and its process id on
its first line and
answers one multipart form POST: the text fields and the zip archive's
entries are compared byte for byte with EXPECT.json ({"fields": {...},
"entries": {name: base64 content}}); REPORT.json receives what arrived and
the differences. The answer is STATUS when given, else 200 when everything
matched and 422 when not; a STATUS of 0 leaves that choice, and DELAY seconds
pass before the answer. The server ends after that request or after 60 s.
"""
import base64
import email.parser
import email.policy
import http.server
import io
import json
import os
import sys
import time
import zipfile

expect_path, report_path = sys.argv[1], sys.argv[2]
forced_status = int(sys.argv[3]) if len(sys.argv) > 3 else 0
delay = float(sys.argv[4]) if len(sys.argv) > 4 else 0
expect = json.load(open(expect_path))


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        head = "Content-Type: %s\r\n\r\n" % self.headers.get("Content-Type", "")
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
        if fields != expect["fields"]:
            problems.append("fields differ")
        entries = {}
        for f in files:
            try:
                with zipfile.ZipFile(io.BytesIO(f["data"])) as archive:
                    for info in archive.infolist():
                        entries[info.filename] = base64.b64encode(archive.read(info)).decode()
            except zipfile.BadZipFile:
                problems.append("not a zip: " + f["filename"])
        if entries != expect["entries"]:
            problems.append("entries differ")
        report = {"path": self.path, "fields": fields, "entries": sorted(entries),
                  "files": [{k: v for k, v in f.items() if k != "data"} for f in files], "problems": problems}
        json.dump(report, open(report_path, "w"), indent=1)
        status = forced_status if forced_status else (422 if problems else 200)
        time.sleep(delay)
        try:
            self.send_response(status)
            self.send_header("Content-Length", "2")
            self.end_headers()
            self.wfile.write(b"ok")
        except OSError:
            pass  # the client gave up
        self.server.done = True

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
server.timeout = 60
server.done = False
print(server.server_address[1], os.getpid(), flush=True)
server.handle_request()
