"""The server of the page's folder (harness/web/site_server.py, which
scripts/web runs): it serves the folder and nothing outside it, sends the
compressed copies a browser takes, bounds its connections, and says in one
line when it cannot listen. No browser is needed: a small folder of its
own and plain sockets show it."""
import gzip
import http.client
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import unittest

import site_server

SERVER = site_server.__file__


class SiteServerTest(unittest.TestCase):
    def setUp(self):
        root = tempfile.mkdtemp(prefix="plenara-site-")
        self.addCleanup(shutil.rmtree, root)
        self.site = os.path.join(root, "site")
        os.makedirs(os.path.join(self.site, "fonts"))
        self.files = {"index.html": b"<!DOCTYPE html><p>page</p>" * 40, "plenara.wasm": b"\0asm" + bytes(range(256)) * 8}
        for name, body in self.files.items():
            with open(os.path.join(self.site, name), "wb") as file:
                file.write(body)
        with open(os.path.join(self.site, "plenara.wasm.gz"), "wb") as file:
            file.write(gzip.compress(self.files["plenara.wasm"]))
        with open(os.path.join(root, "secret.txt"), "w") as file:
            file.write("not the site's")
        os.symlink(os.path.join(root, "secret.txt"), os.path.join(self.site, "secret.txt"))
        os.symlink(root, os.path.join(self.site, "up"))
        os.symlink("index.html", os.path.join(self.site, "home.html"))

    def serve(self, **bounds):
        return self.start_server(**bounds).server_address[1]

    def start_server(self, **bounds):
        server = site_server.SiteServer(self.site, quiet=True, **bounds)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        return server

    def get(self, port, path, encodings=None):
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
        self.addCleanup(connection.close)
        connection.request("GET", path, headers={"Accept-Encoding": encodings} if encodings else {})
        response = connection.getresponse()
        return response.status, dict(response.getheaders()), response.read()

    def test_only_the_sites_files_are_served(self):
        port = self.serve()
        # (path, status, body)
        cases = [("/", 200, self.files["index.html"]), ("/index.html?script=x", 200, self.files["index.html"]),
                 ("/home.html", 200, self.files["index.html"]), ("/secret.txt", 404, None),
                 ("/up/secret.txt", 404, None), ("/../secret.txt", 404, None), ("/%2e%2e/secret.txt", 404, None),
                 ("/fonts/", 404, None), ("/missing.js", 404, None), ("/%00", 404, None)]
        for path, status, body in cases:
            with self.subTest(path=path):
                got_status, _, got_body = self.get(port, path)
                self.assertEqual(got_status, status)
                if body is not None:
                    self.assertEqual(got_body, body)
                else:
                    self.assertNotIn(b"not the site's", got_body)

    def test_a_compressed_copy_goes_to_a_browser_that_takes_it(self):
        port = self.serve()
        for encodings, sent in (("gzip, deflate, br", "gzip"), ("br", None), (None, None)):
            with self.subTest(encodings=encodings):
                status, headers, body = self.get(port, "/plenara.wasm", encodings)
                self.assertEqual(status, 200)
                self.assertEqual(headers["Content-Type"], "application/wasm")
                self.assertEqual(headers.get("Content-Encoding"), sent)
                self.assertEqual(gzip.decompress(body) if sent else body, self.files["plenara.wasm"])
        # A copy older than its file is another build's.
        os.utime(os.path.join(self.site, "plenara.wasm.gz"), (1, 1))
        _, headers, body = self.get(port, "/plenara.wasm", "gzip")
        self.assertNotIn("Content-Encoding", headers)
        self.assertEqual(body, self.files["plenara.wasm"])

    def test_connections_are_bounded_in_number_and_in_idle_time(self):
        port = self.serve(maximum_connections=2, idle_seconds=1)
        idle = [socket.create_connection(("127.0.0.1", port), timeout=30) for _ in range(2)]
        for connection in idle:
            self.addCleanup(connection.close)
        # Each idle connection is closed by the server: its read ends.
        for connection in idle:
            self.assertEqual(connection.recv(1), b"", "an idle connection kept open")
        status, _, _ = self.get(port, "/")
        self.assertEqual(status, 200)
        # A third connection waits while two are in use, and is served once
        # one of them ends.
        busy = [socket.create_connection(("127.0.0.1", port), timeout=30) for _ in range(2)]
        answered = []
        waiting = threading.Thread(target=lambda: answered.append(self.get(port, "/")[0]))
        waiting.start()
        waiting.join(0.5)
        self.assertEqual(answered, [], "a third connection served beside two")
        for connection in busy:
            connection.close()
        waiting.join(60)
        self.assertEqual(answered, [200])

    def test_stop_cuts_the_connections_a_browser_keeps_open(self):
        server = self.start_server(idle_seconds=600, head_seconds=600)  # not closed by the server meanwhile
        port = server.server_address[1]
        kept = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
        self.addCleanup(kept.close)
        kept.request("GET", "/")
        self.assertEqual(kept.getresponse().read(), self.files["index.html"])
        server.stop()
        self.assertEqual(kept.sock.recv(1), b"", "a connection kept open after the stop")
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(("127.0.0.1", port), timeout=30).close()

    def test_a_request_that_trickles_in_is_cut_off(self):
        port = self.serve(idle_seconds=30, head_seconds=1)
        connection = socket.create_connection(("127.0.0.1", port), timeout=30)
        self.addCleanup(connection.close)
        connection.sendall(b"GET / HTTP/1.1\r\n")
        # Never idle long enough to be closed for that, never whole.
        cut = False
        for _ in range(600):
            try:
                connection.sendall(b"X")
                connection.settimeout(0.1)
                cut = connection.recv(1) == b""
            except socket.timeout:
                pass
            except OSError:
                cut = True
            if cut:
                break
        self.assertTrue(cut, "a request that never ends keeps its connection")

    def test_a_port_in_use_is_one_line_and_status_1(self):
        taken = socket.socket()
        self.addCleanup(taken.close)
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        port = taken.getsockname()[1]
        # (arguments, status, the line)
        cases = [([self.site, "--port", str(port)], 1, "plenara: cannot listen on 127.0.0.1:%d: " % port),
                 ([self.site, "--port", "http"], 2, "plenara: the port is a number from 0 to 65535"),
                 ([os.path.join(self.site, "none")], 1, "plenara: there is no folder")]
        for arguments, status, line in cases:
            with self.subTest(arguments=arguments[1:]):
                run = subprocess.run([sys.executable, SERVER] + arguments, capture_output=True, text=True, timeout=60)
                self.assertEqual(run.returncode, status)
                self.assertEqual(run.stdout, "")
                self.assertEqual(len(run.stderr.splitlines()), 1, run.stderr)
                self.assertTrue(run.stderr.startswith(line), run.stderr)


if __name__ == "__main__":
    unittest.main()
