#!/usr/bin/env python3
"""The publisher server lets a page on loopback, or on an origin it was given, read its answers,
and no other page.

    tests/tools/publisher_server_test.py PUBLISHER_SERVER SAMPLE_FOLDER
"""
import re
import subprocess
import sys
import unittest
import urllib.request

SERVER = ROOT = None
ALLOWED = "https://play.example"


class PublisherServerOrigins(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = subprocess.Popen([SERVER, "--port", "0", "--root", ROOT,
                                       "--allow-origin", ALLOWED],
                                      stdout=subprocess.PIPE, text=True)
        line = cls.server.stdout.readline()
        cls.base = re.search(r"http://127\.0\.0\.1:\d+", line).group(0)

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait(10)
        cls.server.stdout.close()

    def allowed(self, origin):
        request = urllib.request.Request(self.base + "/remote-config.json")
        if origin is not None:
            request.add_header("Origin", origin)
        with urllib.request.urlopen(request, timeout=10) as response:
            self.assertEqual(response.status, 200)
            return response.headers.get("Access-Control-Allow-Origin")

    def test_loopback_and_named_origins_read_the_answers(self):
        for origin in ("http://127.0.0.1:8000", "http://localhost:5173", "http://[::1]:8000",
                       "http://127.0.0.1", ALLOWED):
            with self.subTest(origin=origin):
                self.assertEqual(self.allowed(origin), origin)

    def test_other_origins_do_not(self):
        for origin in (None, "null", "http://evil.example", "http://127.0.0.1.evil.example",
                       "http://localhost.evil.example:80", "https://play.example.evil",
                       "http://127.0.0.1:8000/path"):
            with self.subTest(origin=origin):
                self.assertIsNone(self.allowed(origin))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SERVER, ROOT = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main(verbosity=2)
