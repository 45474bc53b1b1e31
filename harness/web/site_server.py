"""Serves the page's folder (build-web/site/) on 127.0.0.1, for scripts/web,
the browser tests and the benchmarks.

It serves files inside the folder and nothing else: a path that leaves it,
through `..` or a symbolic link, is not found, and folders are not listed.
Where the browser takes them and the build made them, it sends the `.br`
or `.gz` copy of a file, compressed. Connections are bounded: at most
MAXIMUM_CONNECTIONS at once (more wait to be accepted), each ended when it
sends or takes nothing for IDLE_SECONDS, or when a request has not come
whole within HEAD_SECONDS (one sent a byte at a time).

    python3 site_server.py FOLDER [--port N]"""
import http.server
import os
import socket
import sys
import threading
import urllib.parse

MAXIMUM_CONNECTIONS = 16
IDLE_SECONDS = 10
HEAD_SECONDS = 30

TYPES = {".html": "text/html; charset=utf-8", ".css": "text/css; charset=utf-8",
         ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
         ".webmanifest": "application/manifest+json", ".json": "application/json",
         ".png": "image/png", ".woff2": "font/woff2", ".txt": "text/plain; charset=utf-8"}
# Compressed copies, in the order they are preferred.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class SiteHandler(http.server.BaseHTTPRequestHandler):
    """GET and HEAD of the files of `self.server.site`."""
    protocol_version = "HTTP/1.1"
    server_version = "plenara"
    sys_version = ""

    def setup(self):
        self.timeout = self.server.idle_seconds  # for each read and write
        super().setup()

    def handle_one_request(self):
        self.reading = threading.Timer(self.server.head_seconds, shut, [self.connection])
        self.reading.daemon = True
        self.reading.start()
        try:
            super().handle_one_request()
        finally:
            self.reading.cancel()

    def parse_request(self):
        whole = super().parse_request()  # reads the headers
        self.reading.cancel()
        return whole

    def log_message(self, *arguments):
        if not self.server.quiet:
            super().log_message(*arguments)

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def local_file(self):
        """The file the request names, inside the site; None if there is none."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if not path.startswith("/") or "\0" in path:
            return None
        if path.endswith("/"):
            path += "index.html"
        candidate = os.path.realpath(os.path.join(self.server.site, path.lstrip("/")))
        if os.path.commonpath([candidate, self.server.site]) != self.server.site or not os.path.isfile(candidate):
            return None
        return candidate

    def compressed_copy(self, path):
        """The best compressed copy the browser takes: (encoding, its path), or None."""
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        for encoding, suffix in ENCODINGS:
            copy = path + suffix
            # A copy older than its file is left over from another build.
            if encoding in accepted and os.path.isfile(copy) and os.path.getmtime(copy) >= os.path.getmtime(path):
                if os.path.commonpath([os.path.realpath(copy), self.server.site]) == self.server.site:
                    return encoding, copy
        return None

    def answer(self, send_body):
        path = self.local_file()
        if path is None:
            return self.send_error(404, "Not found")
        sent = path
        chosen = self.compressed_copy(path) if os.path.splitext(path)[1] in (".html", ".css", ".js", ".wasm",
                                                                         ".webmanifest", ".json", ".txt") else None
        if chosen is not None:
            sent = chosen[1]
        try:
            with open(sent, "rb") as file:
                body = file.read()
        except OSError:
            return self.send_error(404, "Not found")
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        if chosen is not None:
            self.send_header("Content-Encoding", chosen[0])
        self.send_header("Vary", "Accept-Encoding")
        # Asked again each time, so that a new build is seen at once; the
        # service worker keeps the page for offline visits.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        if send_body:
            self.wfile.write(body)


class SiteServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, site, port=0, quiet=False, maximum_connections=MAXIMUM_CONNECTIONS,
                 idle_seconds=IDLE_SECONDS, head_seconds=HEAD_SECONDS):
        self.site = os.path.realpath(site)
        self.quiet = quiet
        self.idle_seconds = idle_seconds
        self.head_seconds = head_seconds
        self.slots = threading.BoundedSemaphore(maximum_connections)
        self.connections = set()
        self.connections_lock = threading.Lock()
        super().__init__(("127.0.0.1", port), SiteHandler)

    def process_request(self, request, client_address):
        # Waits for a free slot before accepting more: the rest wait in the
        # listening socket's queue.
        self.slots.acquire()
        super().process_request(request, client_address)

    def process_request_thread(self, request, client_address):
        with self.connections_lock:
            self.connections.add(request)
        try:
            super().process_request_thread(request, client_address)
        finally:
            with self.connections_lock:
                self.connections.discard(request)
            self.slots.release()

    def stop(self):
        """Stops serving at once: no new connection, and the open ones (a
        browser keeps its own open for the next requests) cut."""
        self.shutdown()
        self.server_close()
        with self.connections_lock:
            for connection in self.connections:
                shut(connection)

    def handle_error(self, request, client_address):
        pass  # a browser that hangs up early


def shut(connection):
    try:
        connection.shutdown(socket.SHUT_RDWR)
    except OSError:
        pass


def main(arguments):
    usage = "usage: site_server.py FOLDER [--port N]"
    if len(arguments) not in (1, 3) or (len(arguments) == 3 and arguments[1] != "--port"):
        print(usage, file=sys.stderr)
        return 2
    port = 0
    if len(arguments) == 3:
        if not arguments[2].isdigit() or int(arguments[2]) > 65535:
            print("plenara: the port is a number from 0 to 65535, not %r" % arguments[2], file=sys.stderr)
            return 2
        port = int(arguments[2])
    if not os.path.isdir(arguments[0]):
        print("plenara: there is no folder %s to serve" % arguments[0], file=sys.stderr)
        return 1
    try:
        server = SiteServer(arguments[0], port)
    except OSError as error:
        print("plenara: cannot listen on 127.0.0.1:%d: %s" % (port, error.strerror or error), file=sys.stderr)
        return 1
    print("plenara: open http://127.0.0.1:%d/ in a browser with WebGL 2" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
