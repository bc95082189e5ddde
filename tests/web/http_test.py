#!/usr/bin/python3
"""HTTP in a browser page (http-check.html) against a server of the test's own on loopback: the
client's time-outs, body cap, image cap, http(s) only, the probe's one read, the remote
configuration, and a shutdown that ends a transfer in flight; the page's frames go on while it
waits. The page also reports the device language it reads from the browser.

    tests/web/http_test.py build/web/site
"""
import http.server
import os
import struct
import sys
import threading
import time
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

SITE = None
MIB = 1024 * 1024
TEXT = b"hello from the test server"
PROBE = b'<!doctype html><html itemscope="" itemtype="http://schema.org/WebPage">' + b"x" * 500


def png(width, height):
    """A PNG's signature and header chunk: enough for the size check, not for a decoder."""
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    chunk = b"IHDR" + header
    return (b"\x89PNG\r\n\x1a\n" + struct.pack(">I", len(header)) + chunk +
            struct.pack(">I", zlib.crc32(chunk)))


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=SITE, **kwargs)

    def log_message(self, *args):
        pass

    def answer(self, body, kind="text/plain", status=200, length=True):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        if length:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        try:
            self.route()
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client stopped reading, as it should

    def route(self):
        path = self.path
        if path == "/text":
            self.answer(TEXT)
        elif path == "/missing":
            self.answer(b"no", status=404)
        elif path == "/redirect":
            self.send_response(302)
            self.send_header("Location", "/text")
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path == "/big":
            self.answer(b"b" * (5 * MIB))
        elif path == "/big-chunked":
            self.protocol_version = "HTTP/1.1"
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            piece = b"c" * (256 * 1024)
            for _ in range(20):  # 5 MiB, never announced
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            self.wfile.write(b"0\r\n\r\n")
        elif path == "/slow-headers":
            time.sleep(3)
            self.answer(TEXT)
        elif path == "/slow-body":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"s" * 10)
            self.wfile.flush()
            time.sleep(4)
            self.wfile.write(b"s" * 990)
        elif path == "/small.png":
            self.answer(png(64, 32), "image/png")
        elif path == "/huge.png":
            self.answer(png(5000, 10), "image/png")
        elif path == "/probe":
            self.answer(PROBE, "text/html")
        elif path == "/remote-config.json":
            self.answer(b'{"ads_vm_apps": "com.example.one,com.example.two"}', "application/json")
        else:
            super().do_GET()


class HttpInThePage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        cls.server.daemon_threads = True
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.browser = cdp.Browser()
        page = cls.browser.page
        # A Spanish browser: its navigator.language.
        page.call("Emulation.setUserAgentOverride", userAgent="Mozilla/5.0",
                  acceptLanguage="es-ES")
        page.open(f"http://127.0.0.1:{cls.server.server_port}/http-check.html")
        page.evaluate("window.bcFrames = 0; (function tick() { ++window.bcFrames; "
                      "requestAnimationFrame(tick); })()")
        started = time.monotonic()
        page.wait_for("Module.bcHttp && Module.bcHttp.done", timeout=60)
        cls.seconds = time.monotonic() - started
        cls.frames = page.evaluate("window.bcFrames")
        cls.results = {r["name"]: r for r in page.evaluate("Module.bcHttp.results")}
        cls.errors = page.errors()
        cls.console = page.console

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.shutdown()
        cls.server.server_close()

    def outcome(self, name):
        self.assertIn(name, self.results, f"the page did not run {name}")
        return self.results[name]

    def test_answers_and_failures(self):
        cases = [
            # name, ok, what the error says (or the text, for an answer)
            ("text", True, TEXT.decode()),
            ("redirect", True, TEXT.decode()),
            ("missing", False, "HTTP 404"),
            ("big_announced", False, f"larger than {4 * MIB} bytes"),
            ("big_chunked", False, f"larger than {4 * MIB} bytes"),
            ("slow_headers", False, "no response within 500 ms"),
            ("slow_body", False, "timed out after 1500 ms"),
            ("file_url", False, "only http and https"),
            ("relative", False, "only http and https"),
            ("image_small", True, ""),
            ("image_huge", False, "5000x10 is larger than 4096 pixels a side"),
            ("image_not", False, "not a PNG or JPEG image"),
        ]
        for name, ok, said in cases:
            with self.subTest(name):
                r = self.outcome(name)
                self.assertEqual(r["ok"], ok, r)
                self.assertIn(said, r["text"] if ok else r["error"], r)
                if not ok:
                    self.assertEqual(r["size"], 0, "a failed download keeps no body")

    def test_the_probe_reads_its_first_block_only(self):
        r = self.outcome("probe")
        self.assertTrue(r["ok"], r)
        self.assertEqual(r["status"], 200)
        self.assertEqual(r["size"], 80)
        self.assertEqual(r["text"], PROBE[:80].decode())

    def test_the_remote_configuration_arrives(self):
        r = self.outcome("remote_config")
        self.assertTrue(r["ok"], r)
        self.assertEqual(r["text"], "com.example.one,com.example.two")

    def test_the_device_language_is_the_browsers(self):
        self.assertEqual(self.outcome("language")["text"], "Spanish")

    def test_a_shutdown_ends_the_transfer_in_flight(self):
        r = self.outcome("shutdown")
        self.assertFalse(r["ok"])
        self.assertIn("cancelled", r["error"])

    def test_frames_go_on_while_it_waits(self):
        # The slow cases alone take seconds; a page that waited on them would draw nothing.
        self.assertGreater(self.frames, 30 * self.seconds, f"{self.frames} frames in "
                           f"{self.seconds:.1f} s")
        print(f"\nhttp page: {len(self.results)} requests in {self.seconds:.1f} s, "
              f"{self.frames} frames meanwhile", file=sys.stderr)

    def test_failures_are_warnings_not_errors(self):
        # The browser logs an HTTP error status itself, as an error; nothing else may.
        self.assertEqual([e for e in self.errors if "status of 404" not in e], [])
        warned = [t for level, t in self.console if level == "warning" and "download" in t]
        self.assertTrue(any("/missing failed: HTTP 404" in t for t in warned), warned)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    SITE = sys.argv.pop(1)
    unittest.main(verbosity=2)
