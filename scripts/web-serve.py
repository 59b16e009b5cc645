#!/usr/bin/env python3
"""Serves the web build (build-web/) as a web server would: the right types,
gzip for a browser that asks for it (so the bytes sent are the ones a phone
downloads), and nothing cached by the browser but what the service worker
keeps. Prints the address it serves on (port 0: any free port)."""
import argparse
import functools
import gzip
import http.server
import os
import socket
import sys

TYPES = {'.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream',
         '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.xml': 'application/xml'}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    zipped = {}  # path -> (mtime, gzip bytes)

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if 'gzip' not in self.headers.get('Accept-Encoding', '') or not os.path.isfile(path):
            return super().do_GET()
        mtime = os.path.getmtime(path)
        cached = self.zipped.get(path)
        if not cached or cached[0] != mtime:
            with open(path, 'rb') as f:
                cached = (mtime, gzip.compress(f.read(), 9))
            self.zipped[path] = cached
        body = cached[1]
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--bind', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=0)
    parser.add_argument('directory')
    a = parser.parse_args()
    server = http.server.ThreadingHTTPServer((a.bind, a.port), functools.partial(Handler, directory=a.directory))
    port = server.server_address[1]
    if a.bind == '0.0.0.0':
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            try:
                s.connect(('192.0.2.1', 9))  # no packet is sent: it only picks the outgoing address
                host = s.getsockname()[0]
            except OSError:
                host = '127.0.0.1'
    else:
        host = a.bind
    print(f'Serving {a.directory} at http://{host}:{port}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    sys.exit(main())
