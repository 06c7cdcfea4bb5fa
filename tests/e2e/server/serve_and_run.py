#!/usr/bin/env python3
"""Runs automation scripts against a local content server on 127.0.0.1.

The server offers content version 3 for the language "us": a manifest "assets.xml" listing a
new intro logo document (the packaged one with a new tagline), and answers the partner query
with the variant "var_b". The scripts run one after another on one fresh storage folder.

usage: serve_and_run.py QUORBIT APPDIR WORKDIR SCRIPT [SCRIPT ...]
"""
import http.server
import json
import os
import shutil
import subprocess
import sys
import threading

quorbit, appdir, work, scripts = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(os.path.join(work, "storage"))

content = "/vrqupdate/infant/quorbit/us/content/"
with open(os.path.join(appdir, "assets/pwintros/us/pw_logolandscape.scrdoc"), encoding="utf-8") as f:
    logo = f.read().replace("Let's play and learn!", "New adventures are here!").encode("utf-8")
files = {content + "assets/pw_logolandscape.scrdoc": logo}
manifest = "<assets><files version=\"3\">" + "".join(
    "<file><filename>%s</filename><size>%d</size></file>" % (p[len(content):], len(b)) for p, b in files.items()
) + "</files></assets>"
files[content + "assets.xml"] = manifest.encode("utf-8")
requests = []


class Handler(http.server.BaseHTTPRequestHandler):
    def reply(self, status, body, kind="application/octet-stream"):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.split("?")[0]
        requests.append("GET " + path)
        if path in files:
            self.reply(200, files[path])
        else:
            self.reply(404, b"not here")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        requests.append("POST " + self.path)
        if self.path == "/graphql" and json.loads(body).get("operationName") == "myQuery":
            answer = {"data": {"pennowickzranddeprecation": {"response": "var_b"}}}
            self.reply(200, json.dumps(answer).encode(), "application/json")
        else:
            self.reply(400, b"{}", "application/json")

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
url = "http://127.0.0.1:%d" % server.server_address[1]
status = 0
for script in scripts:
    rc = subprocess.call([quorbit, "--headless", "--storage", os.path.join(work, "storage"), "--seed", "1",
                          "--app-dir", appdir, "--content-server", url, "--script", script], cwd=work)
    if rc != 0:
        print("script %s exited with %d; requests: %s" % (script, rc, requests))
        status = 1
        break
server.shutdown()
sys.exit(status)
