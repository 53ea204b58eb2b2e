#!/usr/bin/env python3
"""Serves one remote-configuration document after a delay; writes its port to a file."""
import http.server
import json
import sys
import time

delay, text, port_file = float(sys.argv[1]), sys.argv[2], sys.argv[3]
body = json.dumps({"FireBaseConfigData": text}).encode()


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        time.sleep(delay)
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
import os
os.replace(port_file + ".tmp", port_file)
server.serve_forever()
