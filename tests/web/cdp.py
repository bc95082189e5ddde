#!/usr/bin/python3
"""A small client of Chromium's DevTools protocol that drives headless Chromium for the browser
build's tests (Debian's python3-websocket; run it with Debian's /usr/bin/python3).

    with Browser() as browser:
        page = browser.page
        page.open(url)
        page.wait_for("Module.bcFrames > 0")
        page.touch("start", [(100, 200), (300, 200)])
        page.touch("end", [])
        png = page.screenshot()
        assert not page.errors()

Chromium is the one named by $BC_CHROMIUM, else the first chromium on PATH. Each Browser has
its own empty profile and ends with its process group.
"""
import base64
import io
import json
import os
import shutil
import signal
import statistics
import subprocess
import tempfile
import time
import urllib.request
from dataclasses import dataclass

import websocket

FLAGS = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    # Without a GPU, WebGL is drawn in software; Chromium wants that asked for.
    "--enable-unsafe-swiftshader",
]
TOUCH_EVENTS = {"start": "touchStart", "move": "touchMove", "end": "touchEnd",
                "cancel": "touchCancel"}


class CdpError(RuntimeError):
    pass


def find_chromium():
    named = os.environ.get("BC_CHROMIUM")
    if named:
        return named
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise CdpError("no chromium on PATH (scripts/setup-web installs it; BC_CHROMIUM names one)")


@dataclass
class Download:
    url: str
    mime: str
    status: int
    bytes: int  # as sent over the wire, headers included


@dataclass
class FrameStats:
    frames: int
    median_ms: float
    p95_ms: float
    max_ms: float


class Browser:
    def __init__(self, width=1280, height=720, timeout=30, flags=()):
        """`flags` are Chromium's, after the shared ones (an autoplay policy, say)."""
        self._profile = tempfile.TemporaryDirectory(prefix="bc-chromium-")
        command = [find_chromium(), *FLAGS, *flags, "--remote-debugging-port=0",
                   f"--user-data-dir={self._profile.name}", f"--window-size={width},{height}"]
        # Chromium's sandbox does not start as root; our users are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            command.append("--no-sandbox")
        self._log = open(os.path.join(self._profile.name, "chromium.log"), "w+")
        self._process = subprocess.Popen(command + ["about:blank"], stdin=subprocess.DEVNULL,
                                         stdout=self._log, stderr=subprocess.STDOUT,
                                         start_new_session=True)
        try:
            port = self._wait_for_port(timeout)
            self.page = Page(self._page_socket(port, timeout))
            self.page.viewport(width, height)
        except BaseException:
            self.close()
            raise

    def _wait_for_port(self, timeout):
        marker = os.path.join(self._profile.name, "DevToolsActivePort")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self._process.poll() is not None:
                raise CdpError(f"chromium exited at start:\n{self.log()}")
            if os.path.exists(marker):
                with open(marker) as lines:
                    port = lines.readline().strip()
                if port:
                    return int(port)
            time.sleep(0.05)
        raise CdpError(f"chromium gave no DevTools port in {timeout} s:\n{self.log()}")

    @staticmethod
    def _page_socket(port, timeout):
        deadline = time.monotonic() + timeout
        while True:
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=5) as r:
                pages = [t for t in json.load(r) if t.get("type") == "page"]
            if pages:
                return pages[0]["webSocketDebuggerUrl"]
            if time.monotonic() > deadline:
                raise CdpError("chromium opened no page")
            time.sleep(0.05)

    def log(self):
        self._log.flush()
        self._log.seek(0)
        return self._log.read()[-4000:]

    def close(self):
        page = getattr(self, "page", None)
        if page:
            page.close()
        if self._process.poll() is None:
            os.killpg(self._process.pid, signal.SIGTERM)
            try:
                self._process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(self._process.pid, signal.SIGKILL)
                self._process.wait()
        self._log.close()
        self._profile.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Page:
    """One tab: commands, and what the page said and fetched since it was last opened."""

    def __init__(self, socket_url):
        self._socket = websocket.create_connection(socket_url, timeout=30,
                                                   suppress_origin=True)
        self._next_id = 0
        self._responses = {}
        self._loaded = False
        self.console = []  # (level, text): console calls and the browser's own log entries
        self.exceptions = []  # uncaught exceptions, as text
        self.downloads = []  # Download, one per finished request
        for domain in ("Page", "Runtime", "Log", "Network"):
            self.call(f"{domain}.enable")
        self.call("Network.setCacheDisabled", cacheDisabled=True)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=10)

    def close(self):
        self._socket.close()

    # --- the protocol -----------------------------------------------------------------------

    def call(self, method, **params):
        self._next_id += 1
        ident = self._next_id
        self._socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = self._receive(timeout=60)
            if message is None:
                raise TimeoutError(f"{method}: no answer from chromium in 60 s")
            if message.get("id") == ident:
                if "error" in message:
                    raise CdpError(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})

    def pump(self, seconds):
        """Takes in the events that arrive for the given time."""
        deadline = time.monotonic() + seconds
        while (left := deadline - time.monotonic()) > 0:
            self._receive(timeout=left)

    def _receive(self, timeout):
        self._socket.settimeout(timeout)
        try:
            message = json.loads(self._socket.recv())
        except websocket.WebSocketTimeoutException:
            return None
        if "method" in message:
            self._on_event(message["method"], message.get("params", {}))
        return message

    def _on_event(self, method, params):
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            self.console.append((params["type"], text))
        elif method == "Log.entryAdded":
            entry = params["entry"]
            self.console.append((entry["level"], f"{entry['source']}: {entry['text']}"))
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            description = details.get("exception", {}).get("description", "")
            self.exceptions.append(f"{details.get('text', '')} {description}".strip())
        elif method == "Network.responseReceived":
            response = params["response"]
            self._responses[params["requestId"]] = (response["url"], response["mimeType"],
                                                    response["status"])
        elif method == "Network.loadingFinished":
            url, mime, status = self._responses.pop(params["requestId"], ("?", "?", 0))
            self.downloads.append(Download(url, mime, status, int(params["encodedDataLength"])))
        elif method == "Page.loadEventFired":
            self._loaded = True

    # --- loading and scripts ----------------------------------------------------------------

    def open(self, url, timeout=30):
        """Loads the URL afresh (nothing cached) and waits for its load event."""
        self.console.clear()
        self.exceptions.clear()
        self.downloads.clear()
        self._loaded = False
        result = self.call("Page.navigate", url=url)
        if result.get("errorText"):
            raise CdpError(f"{url}: {result['errorText']}")
        deadline = time.monotonic() + timeout
        while not self._loaded:
            if time.monotonic() > deadline:
                raise TimeoutError(f"{url} did not load in {timeout} s")
            self._receive(timeout=deadline - time.monotonic())

    def navigate_by(self, expression, timeout=30):
        """Evaluates an expression that leaves the page (location.reload(), say) and waits for
        the next page's load event."""
        self._loaded = False
        self.console.clear()
        self.exceptions.clear()
        self.call("Runtime.evaluate", expression=expression)
        deadline = time.monotonic() + timeout
        while not self._loaded:
            if time.monotonic() > deadline:
                raise TimeoutError(f"no page loaded in {timeout} s after {expression}")
            self._receive(timeout=deadline - time.monotonic())

    def expect_load(self):
        """Before something after which the page navigates by itself (a reload it schedules);
        wait_for_load then waits for the next page's load event."""
        self._loaded = False

    def wait_for_load(self, timeout=30):
        deadline = time.monotonic() + timeout
        while not self._loaded:
            if time.monotonic() > deadline:
                raise TimeoutError(f"no page loaded in {timeout} s")
            self._receive(timeout=deadline - time.monotonic())
        self.console.clear()
        self.exceptions.clear()

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise CdpError(f"{expression}: "
                           f"{details.get('exception', {}).get('description', details['text'])}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=10, interval=0.05):
        """Waits until the expression is truthy and returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(f"(() => {{ try {{ return {expression}; }} "
                                  f"catch (e) {{ return undefined; }} }})()")
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError(f"not true after {timeout} s: {expression}\n"
                                   f"console: {self.console[-10:]}\n"
                                   f"exceptions: {self.exceptions}")
            self.pump(interval)

    def errors(self, allow=()):
        """Console errors and uncaught exceptions since the page was opened, less those that
        start with one of the allowed texts."""
        errors = [text for level, text in self.console if level == "error"] + self.exceptions
        return [text for text in errors if not text.startswith(tuple(allow))]

    # --- input ------------------------------------------------------------------------------

    def touch(self, kind, points):
        """One touch event: kind is start, move, end or cancel; points are (x, y) or
        (x, y, id) in CSS pixels, the fingers down after the event (ids default to the index)."""
        touch_points = [{"x": p[0], "y": p[1], "id": p[2] if len(p) > 2 else i}
                        for i, p in enumerate(points)]
        self.call("Input.dispatchTouchEvent", type=TOUCH_EVENTS[kind], touchPoints=touch_points)

    def tap(self, x, y, hold=0):
        """A finger down and up at a point, held for `hold` seconds (a child's tap is about a
        tenth of a second)."""
        self.touch("start", [(x, y)])
        if hold:
            self.pump(hold)
        self.touch("end", [])

    def click(self, x, y):
        self.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      clickCount=1)

    # --- what it shows and costs ------------------------------------------------------------

    def viewport(self, width, height, scale=1, mobile=False):
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=mobile)

    def screenshot(self, path=None):
        """The viewport as PNG bytes (also written to path when given)."""
        png = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        if path:
            with open(path, "wb") as out:
                out.write(png)
        return png

    def mark(self, name):
        """When the page set performance.mark(name), in ms since navigation began; else None."""
        return self.evaluate(f"(performance.getEntriesByName({json.dumps(name)})[0] || {{}})"
                             f".startTime")

    def sample_frames(self, seconds):
        """Times the page's animation frames for the given seconds."""
        gaps = self.evaluate(
            "new Promise(done => { const gaps = []; let last = null; "
            f"const end = performance.now() + {seconds * 1000}; "
            "const tick = now => { if (last !== null) gaps.push(now - last); last = now; "
            "if (now < end) requestAnimationFrame(tick); else done(gaps); }; "
            "requestAnimationFrame(tick); })", await_promise=True)
        if not gaps:
            return FrameStats(0, 0, 0, 0)
        ordered = sorted(gaps)
        return FrameStats(len(gaps), statistics.median(ordered),
                          ordered[min(len(ordered) - 1, int(len(ordered) * 0.95))], ordered[-1])

    def downloaded_bytes(self):
        return sum(d.bytes for d in self.downloads)


class Site:
    """A folder served on loopback by scripts/serve-web, at `address` (ending in '/')."""

    def __init__(self, folder):
        serve = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                             "serve-web")
        self._server = subprocess.Popen(["/usr/bin/python3", serve, "--port", "0", folder],
                                        stdout=subprocess.PIPE, text=True)
        self.address = self._server.stdout.readline().strip()
        if not self.address:
            self.close()
            raise CdpError(f"scripts/serve-web could not serve {folder}")

    def close(self):
        self._server.terminate()
        self._server.wait()
        self._server.stdout.close()


def image(png):
    """PNG bytes as a PIL image (Debian's python3-pil), to read pixels from."""
    from PIL import Image

    return Image.open(io.BytesIO(png)).convert("RGB")
