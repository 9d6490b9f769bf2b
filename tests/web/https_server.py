#!/usr/bin/env python3
"""The HTTPS server the web HTTP tests ask (tests/web/http.test.mjs), on 127.0.0.1 with a
certificate made for the run (the test's browser is told to accept it).

    python3 https_server.py --port N    prints "ready" once it listens; ends with its parent's pipe

Every answer allows any origin (CORS) and any embedder (CORP), as a service the game may call must.
"""
import argparse
import http.server
import os
import ssl
import subprocess
import sys
import tempfile
import threading

posts = []  # the bodies of every POST to /form, in order


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def answer(self, status, body=b"", headers=()):
        self.send_response(status)
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Access-Control-Expose-Headers", "Date")
        self.send_header("Cross-Origin-Resource-Policy", "cross-origin")
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/text":
            self.answer(200, b"hello web")
        elif self.path == "/big":
            self.answer(200, b"x" * 5000)
        elif self.path == "/big-unannounced":  # no length: the client counts as it reads
            self.send_response(200)
            self.send_header("Access-Control-Allow-Origin", "*")
            self.send_header("Cross-Origin-Resource-Policy", "cross-origin")
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for _ in range(5):
                self.wfile.write(b"3e8\r\n" + b"y" * 1000 + b"\r\n")
            self.wfile.write(b"0\r\n\r\n")
        elif self.path == "/redirect":
            self.answer(302, headers=[("Location", "/text")])
        elif self.path == "/posts":
            self.answer(200, str(len(posts)).encode())
        elif self.path == "/missing":
            self.answer(404, b"not here")
        else:
            self.answer(404)

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if self.path == "/form":
            posts.append(body)
            self.answer(200, body)
        elif self.path == "/form-redirect":
            self.answer(307, headers=[("Location", "/form")])
        else:
            self.answer(404)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="xq-https-")
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                    "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("ready", flush=True)
    sys.stdin.read()  # until the test ends
    server.shutdown()


if __name__ == "__main__":
    main()
