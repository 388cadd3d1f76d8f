"""Serves a folder over http on 127.0.0.1 (scripts/serve-web.sh runs it):
    python3 static_server.py PORT FOLDER
As Python's own http.server does, but where FILE.gz lies beside a requested FILE and the client
accepts gzip, it sends FILE.gz's bytes with Content-Encoding: gzip, as a static host that is given
precompressed files does.
Once it listens, it says so on stdout; a port it cannot listen on gives one line on stderr and
status 2. A request for a path that no file can have (a NUL in it) gets 400, as a malformed one
does."""

import functools
import http.server
import os
import sys


def accepts_gzip(header):
    """Whether an Accept-Encoding header allows gzip (a q of 0 refuses it)."""
    for entry in (header or "").split(","):
        coding, _, params = entry.strip().partition(";")
        if coding.strip().lower() not in ("gzip", "*"):
            continue
        quality = params.strip().lower()
        if quality.startswith("q="):
            try:
                return float(quality[2:]) > 0
            except ValueError:
                return False
        return True
    return False


class Handler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        # The site's service worker: a browser asks for it again on each visit, to hear of a new
        # build, and no cache between may answer for it.
        # A malformed request is answered before it has a path.
        if getattr(self, "path", "").split("?", 1)[0].endswith("/sw.js"):
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        try:
            return self.send_file_head()
        except ValueError:
            # The path cannot name a file: os.stat refuses an embedded NUL.
            self.send_error(400, "Bad request path")
            return None

    def send_file_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
            path = os.path.join(path, "index.html")
        compressed = path + ".gz"
        if not (os.path.isfile(path) and os.path.isfile(compressed) and
                accepts_gzip(self.headers.get("Accept-Encoding"))):
            return super().send_head()
        try:
            file = open(compressed, "rb")
        except OSError:
            return super().send_head()
        size = os.fstat(file.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(size))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", self.date_time_string(int(os.path.getmtime(path))))
        self.end_headers()
        return file


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # One line, not a traceback: most often a client that went before its reply's end.
        error = sys.exc_info()[1]
        print(f"static_server.py: request from {client_address[0]}: {type(error).__name__}: {error}",
              file=sys.stderr)


def main():
    port, folder = int(sys.argv[1]), sys.argv[2]
    Handler.extensions_map = {**Handler.extensions_map, ".wasm": "application/wasm",
                              ".webmanifest": "application/manifest+json"}
    handler = functools.partial(Handler, directory=folder)
    try:
        server = Server(("127.0.0.1", port), handler)
    except OSError as error:
        print(f"static_server.py: cannot serve on port {port}: {error.strerror}", file=sys.stderr)
        sys.exit(2)
    port = server.server_address[1]
    print(f"Serving {folder} at http://127.0.0.1:{port}/ (Ctrl-C stops)", flush=True)
    with server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
