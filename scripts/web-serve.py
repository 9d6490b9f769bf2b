#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 with the headers a cross-origin isolated page needs.

    python3 serve.py [DIR] [--port 8080] [--no-isolation]

--no-isolation leaves the two headers out (to see the page's message when they are missing).
"""
import argparse
import functools
import http.server
import os


class Handler(http.server.SimpleHTTPRequestHandler):
    isolation = True

    def end_headers(self):
        if self.isolation:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):  # quiet: the tests read the browser, not the server
        pass


Handler.extensions_map.update({".wasm": "application/wasm", ".js": "text/javascript",
                               ".data": "application/octet-stream"})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir", nargs="?", default=os.getcwd())
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--no-isolation", action="store_true")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.dir)
    Handler.isolation = not args.no_isolation
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print(f"serving {args.dir} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
