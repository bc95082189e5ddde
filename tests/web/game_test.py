#!/usr/bin/python3
"""The game's page in headless Chromium, against a stand-in for the publisher's server on
loopback (the sample folder of tools/publisher-server, served by this test with the same origin
rule): the splash shows before the play scene's files have arrived, then the opening screen; a
touch on Play reaches the hub, whose cross-promotion button shows the sample server's icon; each
hub icon opens its screen and its exit brings the hub back; two fingers play both drum pads; a
saved drawing hangs on the hub after a reload, even one at once after the save; the hub has the
layout of the native headless run; the console stays clean. Touches are aimed from the page's
own scene dump. Prints what the page downloads before the splash, how long its frames take, and
its start against the bare SDL page's.

    tests/web/game_test.py SITE_FOLDER PUBLISHER_SAMPLE [NATIVE_BRAMBLECOVE]
"""
import functools
import http.server
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

SITE = SAMPLE = NATIVE = None
SIZE = (1280, 720)
LOOPBACK = re.compile(r"https?://(127\.0\.0\.1|localhost|\[::1\])(:[0-9]{1,5})?")
# Touches go to the object under them; every screen's exit is named after its screen.
EXIT = "ExitButton-"
# Keeps the gaps between the page's animation frames in window.bcGaps until it is set to null.
RECORD_GAPS = """(() => {
    window.bcGaps = [];
    let last = null;
    const tick = now => {
        if (!window.bcGaps) return;
        if (last !== null) window.bcGaps.push(now - last);
        last = now;
        requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
})()"""


class Publisher:
    """The sample folder on loopback, readable by loopback pages only, as the C++ server does;
    `requests` is every path asked for."""

    def __init__(self, folder):
        self.requests = []
        requests = self.requests

        class Handler(http.server.SimpleHTTPRequestHandler):
            def end_headers(self):
                origin = self.headers.get("Origin", "")
                if LOOPBACK.fullmatch(origin):
                    self.send_header("Access-Control-Allow-Origin", origin)
                    self.send_header("Vary", "Origin")
                super().end_headers()

            def do_GET(self):
                requests.append(self.path)
                try:
                    super().do_GET()
                except (BrokenPipeError, ConnectionResetError):
                    pass  # a page reloaded while it fetched

            def log_message(self, *args):
                pass

        handler = functools.partial(Handler, directory=folder)
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.base = f"http://127.0.0.1:{self._server.server_address[1]}"
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def close(self):
        self._server.shutdown()
        self._server.server_close()


class Scene:
    """One scene dump: objects by path, and where a touch on one lands."""

    def __init__(self, dump):
        self.objects = dump["objects"]
        self.by_path = {}
        for o in self.objects:
            self.by_path.setdefault(o["path"], o)

    def get(self, path):
        return self.by_path.get(path)

    def active(self, path):
        o = self.get(path)
        return bool(o and o["active"])

    def children(self, path):
        depth = path.count("/") + 1
        return [o for o in self.objects
                if o["path"].startswith(path + "/") and o["path"].count("/") == depth]

    @staticmethod
    def aim(o):
        """The middle of the object's collider in world units (its position without one)."""
        x, y = o["position"][:2]
        for kind, box in o.get("state", {}).items():
            if kind.endswith("Collider2D") and "offset" in box:
                sx, sy = o["scale"][:2]
                return x + box["offset"][0] * sx, y + box["offset"][1] * sy
        return x, y


class GamePage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = cdp.Site(SITE)
        cls.publisher = Publisher(SAMPLE)
        # The page's settings, naming the stand-in server: a file of the site's own assets.
        cls.settings_name = f"test-settings-{os.getpid()}.json"
        cls.settings_file = os.path.join(SITE, "assets", cls.settings_name)
        base = cls.publisher.base
        cls.settings = {
            "publisher": {"server_base_url": base,
                          "shared_document_link": base + "/assets/ads-panel.txt"},
            "probe": {"address": base + "/", "marker": "http://schema.org/WebPage"},
            "remote_config": {"source": base + "/remote-config.json"},
        }
        with open(cls.settings_file, "w") as out:
            json.dump(cls.settings, out)
        cls.browser = cdp.Browser(width=SIZE[0], height=SIZE[1])
        cls.page = cls.browser.page
        cls.frames = {}  # screen: (engine step ms, animation frame gaps)
        cls.openings = {}  # screen: (longest frame gap, longest step, frames), from its icon

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.publisher.close()
        cls.site.close()
        os.remove(cls.settings_file)
        if cls.frames:
            print("\ngame page frames (engine step median / longest; animation frame median / "
                  "p95 / longest, ms):", file=sys.stderr)
            for screen, (steps, stats) in cls.frames.items():
                print(f"  {screen}: step {statistics.median(steps):.2f} / {max(steps):.2f}; "
                      f"frames {stats.median_ms:.1f} / {stats.p95_ms:.1f} / {stats.max_ms:.1f} "
                      f"over {stats.frames}", file=sys.stderr)
        if cls.openings:
            print("game page, from a hub icon's touch to 1.5 s later (longest frame gap / "
                  "longest engine step, ms):", file=sys.stderr)
            for screen, (gap, step, frames) in cls.openings.items():
                print(f"  {screen}: {gap:.1f} / {step:.1f} over {frames} frames",
                      file=sys.stderr)

    # --- the page -----------------------------------------------------------------------------

    def url(self, query=""):
        return (f"{self.site.address}bramblecove.html?settings={self.settings_name}"
                + (f"&{query}" if query else ""))

    def open(self, query="", page=None):
        page = page or self.page
        page.open(self.url(query))
        page.wait_for("performance.getEntriesByName('bc-scene-Play').length > 0", timeout=40)
        return page

    def scene(self, page=None):
        return Scene(json.loads((page or self.page).evaluate("UTF8ToString(_bc_page_scene())")))

    def wait_for_scene(self, test, timeout=10, page=None, what="the scene did not change as "
                       "expected"):
        """Waits until test(scene) holds and returns that scene."""
        page = page or self.page
        for _ in range(int(timeout / 0.1)):
            s = self.scene(page)
            if test(s):
                return s
            page.pump(0.1)
        self.fail(f"{what} in {timeout} s; "
                  f"console: {page.console[-8:]}")

    def point(self, world, page=None):
        text = (page or self.page).evaluate(
            f"ccall('bc_page_point', 'string', ['number', 'number'], [{world[0]}, {world[1]}])")
        self.assertTrue(text, "the page has no camera")
        return tuple(float(v) for v in text.split())

    def tap(self, o, page=None):
        (page or self.page).tap(*self.point(Scene.aim(o), page), hold=0.1)

    def close_interstitial(self):
        """The desktop's stand-in for an interstitial ad may come up back on the hub; the
        browser's back button, the device's back key, closes it."""
        page = self.page
        page.pump(0.8)
        console = page.console
        shown = sum(t == "Ads: interstitial on screen" for _, t in console)
        if shown > sum(t == "Ads: interstitial closed" for _, t in console):
            page.evaluate("history.back()")
            for _ in range(50):
                if sum(t == "Ads: interstitial closed" for _, t in console) == shown:
                    break
                page.pump(0.1)
            else:
                self.fail("the back button did not close the interstitial stand-in")
            page.pump(0.3)

    def measure(self, screen, seconds=2.0):
        stats = self.page.sample_frames(seconds)
        steps = self.page.evaluate(f"Module.bcFrameMs.slice(-{max(stats.frames, 1)})")
        self.frames[screen] = (steps, stats)

    # --- the tests ----------------------------------------------------------------------------

    def test_a_splash_opening_and_hub_with_the_servers_button(self):
        page = self.open("seed=1")
        splash, play = page.mark("bc-scene-Splash"), page.mark("bc-scene-Play")
        self.assertIsNotNone(splash, "no frame drew the splash")
        self.assertLess(page.mark("bc-first-frame"), play)
        resources = page.evaluate(
            "performance.getEntriesByType('resource').map(e => [e.name.replace(location.origin "
            "+ '/', ''), e.startTime, e.responseEnd, e.encodedBodySize])")
        # The splash came before the play scene's art had arrived; what the splash needed is
        # what was asked for before that art.
        art = [(start, end) for name, start, end, _ in resources if name.startswith("assets/art-")]
        self.assertTrue(art)
        self.assertGreater(max(end for _, end in art), splash)
        first_art = min(start for start, _ in art)
        needed = [(name, size) for name, start, end, size in resources if start < first_art]
        self.assertTrue(all(end <= splash for _, start, end, _ in resources if start < first_art))
        html = next(d.bytes for d in page.downloads if ".html" in d.url)
        print(f"\ngame page: {html + sum(s for _, s in needed)} bytes needed for the splash "
              f"({len(needed) + 1} files: {', '.join(f'{n} {s}' for n, s in needed)}, html "
              f"{html}); splash at {splash:.0f} ms, play scene at {play:.0f} ms; "
              f"{sum(size for *_, size in resources)} bytes fetched by then", file=sys.stderr)

        s = self.wait_for_scene(lambda s: s.active("Game/Opening"))
        self.assertFalse(s.active("Game/Hub"))
        page.pump(1.0)
        self.tap(self.scene().get("Game/Opening/PlayButton"))
        self.wait_for_scene(lambda s: s.active("Game/Hub") and not s.active("Game/Opening"))
        # The button shows only with the remote configuration and an icon from the server.
        self.wait_for_scene(lambda s: s.active("Game/Hub/MoreAppsButton"), timeout=20)
        self.assertIn("/remote-config.json", self.publisher.requests)
        self.assertTrue([r for r in self.publisher.requests if r.startswith("/assets/api/")])
        page.pump(1.0)
        self.measure("Hub")
        self.assertEqual(page.errors(), [])

    def test_b_each_hub_icon_opens_its_screen_and_its_exit_brings_the_hub_back(self):
        page = self.page
        hub = self.wait_for_scene(lambda s: s.active("Game/Hub"))
        icons = [o for o in hub.children("Game/Hub") if o["name"].startswith("Icon-")]
        self.assertEqual(len(icons), 6)
        for icon in icons:
            name = icon["name"][len("Icon-"):]
            with self.subTest(screen=name):
                # The frames from the touch until the screen has settled, unpolled.
                page.evaluate(RECORD_GAPS)
                self.tap(icon)
                page.pump(1.5)
                gaps = page.evaluate("window.bcGaps.splice(0)")
                page.evaluate("window.bcGaps = null")
                steps = page.evaluate(f"Module.bcFrameMs.slice(-{len(gaps)})")
                self.openings[name] = (max(gaps), max(steps), len(gaps))
                self.wait_for_scene(lambda s: s.active("Game/" + name)
                                    and not s.active("Game/Hub"))
                if name in ("Telescope", "Drawing"):
                    self.measure(name)
                exit_button = next(o for o in self.scene().children("Game/" + name)
                                   if o["name"].startswith(EXIT))
                self.tap(exit_button)
                self.wait_for_scene(lambda s: s.active("Game/Hub")
                                    and not s.active("Game/" + name))
                self.close_interstitial()
        self.assertEqual(page.errors(), [])

    def test_c_two_fingers_play_both_drum_pads(self):
        page = self.page
        self.open("seed=1&skip-intro&screen=Instruments")
        s = self.wait_for_scene(lambda s: s.active("Game/Instruments/Stage/Drum"))
        page.pump(1.0)
        left, right = (Scene.aim(o) for o in s.children("Game/Instruments/Stage/Drum"))
        princess = "Game/Instruments/Stage/Princess"

        def animation(s):
            return s.get(princess)["state"]["SkeletonAnimation"]["animation"]

        # The first finger stays down while the second plays the other pad.
        page.touch("start", [(*self.point(left), 1)])
        self.wait_for_scene(lambda s: animation(s) == "drum-hit-left")
        page.touch("start", [(*self.point(left), 1), (*self.point(right), 2)])
        self.wait_for_scene(lambda s: animation(s) == "drum-hit-right")
        page.touch("end", [])
        self.assertEqual(page.errors(), [])

    def test_c_a_nail_struck_vibrates_the_phone(self):
        page = self.page
        self.open("seed=1&skip-intro&screen=Toolbox")
        self.wait_for_scene(lambda s: s.active("Game/Toolbox"))
        page.pump(1.0)
        page.evaluate("navigator.vibrate = ms => { window.bcVibrated = ms; return true; }")
        nail = next(o for o in self.scene().objects
                    if o["path"] == "Game/Toolbox/Boards/Board0/Nails/Nail" and o["active"])
        self.tap(nail)
        self.assertGreater(page.wait_for("window.bcVibrated"), 0)
        self.assertEqual(page.errors(), [])

    def draw_and_save(self, page):
        s = self.wait_for_scene(lambda s: s.active("Game/Drawing"), page=page)
        page.pump(1.0)
        low = s.get("Game/Drawing/LimitBottomLeft")["position"]
        high = s.get("Game/Drawing/LimitTopRight")["position"]
        y = (low[1] + high[1]) / 2
        steps = 10
        for i in range(steps + 1):
            x = low[0] + 1 + (high[0] - low[0] - 2) * i / steps
            page.touch("start" if i == 0 else "move", [self.point((x, y), page)])
            page.pump(0.03)
        page.touch("end", [])
        page.pump(0.3)
        return self.scene(page).get("Game/Drawing/SaveButton")

    @staticmethod
    def picture_hangs(s):
        # The slot shows the kept picture at the picture's own scale, far under 1.
        o = s.get("Game/Hub/DrawingPicture")
        return o and o["active"] and o["scale"][0] < 0.5

    def test_d_a_saved_drawing_still_hangs_on_the_hub_after_a_reload(self):
        page = self.page
        self.open("seed=1&skip-intro&screen=Drawing")
        self.tap(self.draw_and_save(page))
        self.wait_for_scene(lambda s: s.active("Game/Hub") and self.picture_hangs(s),
                            what="the saved drawing is gone")
        page.pump(0.5)
        self.open("skip-intro&screen=Hub")
        self.wait_for_scene(lambda s: s.active("Game/Hub") and self.picture_hangs(s),
                            what="the saved drawing is gone")
        self.assertEqual(page.errors(), [])

    def test_e_a_save_then_a_reload_at_once_keeps_the_drawing(self):
        # A page of its own: nothing kept from an earlier test.
        with cdp.Browser(width=SIZE[0], height=SIZE[1]) as browser:
            page = browser.page
            self.open("seed=1&skip-intro&screen=Drawing", page)
            save = self.draw_and_save(page)
            # On the frame that saved, before any later task of the page: hide the page as a
            # phone does when leaving, note whether the file is in the data folder, and reload.
            page.evaluate("""(() => {
                const saved = () => JSON.parse(UTF8ToString(_bc_page_scene())).objects.some(
                    o => o.path === 'Game/Hub/DrawingPicture' && o.scale[0] < 0.5);
                const watch = () => {
                    if (!saved()) return requestAnimationFrame(watch);
                    Object.defineProperty(document, 'visibilityState',
                                          {configurable: true, get: () => 'hidden'});
                    Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
                    document.dispatchEvent(new Event('visibilitychange'));
                    sessionStorage.bcKeptWhenHidden = FS.analyzePath('/data/drawing.png').exists;
                    location.reload();
                };
                requestAnimationFrame(watch);
            })()""")
            self.assertEqual(page.errors(), [])
            page.expect_load()
            page.tap(*self.point(Scene.aim(save), page))
            page.wait_for_load()
            page.wait_for("sessionStorage.bcKeptWhenHidden !== undefined", timeout=20)
            self.assertEqual(page.evaluate("sessionStorage.bcKeptWhenHidden"), "true",
                             "the save's write waited for a later task of a hidden page")
            page.wait_for("performance.getEntriesByName('bc-scene-Play').length > 0",
                          timeout=40)
            self.wait_for_scene(lambda s: s.active("Game/Drawing"), page=page)
            page.pump(1.0)  # the screen has come in and its exit answers
            exit_button = next(o for o in self.scene(page).children("Game/Drawing")
                               if o["name"].startswith(EXIT))
            self.tap(exit_button, page)
            # The slot is filled as the hub shows, perhaps a frame after it is switched on.
            self.wait_for_scene(lambda s: s.active("Game/Hub") and self.picture_hangs(s),
                                page=page, what="the drawing saved before the reload is gone")
            self.assertEqual(page.errors(), [])

    def test_f_the_hub_has_the_native_runs_layout(self):
        if not NATIVE:
            self.skipTest("no native build to compare with")
        page = self.page
        with tempfile.TemporaryDirectory(prefix="bc-native-") as folder:
            settings = os.path.join(folder, "settings.json")
            with open(settings, "w") as out:
                json.dump(self.settings, out)
            shot, dump = os.path.join(folder, "hub.png"), os.path.join(folder, "hub.json")
            run = subprocess.run(
                [NATIVE, "--headless", "--seed", "1", "--skip-intro", "--screen", "Hub",
                 "--size", f"{SIZE[0]}x{SIZE[1]}", "--seconds", "4", "--data-dir",
                 os.path.join(folder, "data"), "--settings", settings,
                 "--screenshot", f"3.5:{shot}", "--dump-scene-at", f"3.5:{dump}"],
                capture_output=True, text=True, timeout=120,
                env={**os.environ, "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy",
                     "ASAN_OPTIONS": "detect_leaks=0"})
            self.assertEqual(run.returncode, 0, run.stderr[-2000:])
            with open(dump) as text:
                native = Scene(json.load(text))
            with open(shot, "rb") as png:
                native_shot = cdp.image(png.read())

        self.open("seed=1&skip-intro&screen=Hub")
        s = self.wait_for_scene(lambda s: s.active("Game/Hub/MoreAppsButton"), timeout=20)
        page.pump(1.0)
        s = self.scene()
        shot = cdp.image(page.screenshot())
        self.assertEqual(shot.size, native_shot.size)
        native_shot.save(os.path.join(tempfile.gettempdir(), "bc-hub-native.png"))
        shot.save(os.path.join(tempfile.gettempdir(), "bc-hub-page.png"))
        compared = [o for o in native.children("Game/Hub") if o["active"]
                    and o.get("state", {}).get("SpriteRenderer")
                    and (o["name"].startswith("Icon-") or o["name"] == "MoreAppsButton")]
        self.assertEqual(len(compared), 7)
        for o in compared:
            with self.subTest(object=o["path"]):
                mine = s.get(o["path"])
                self.assertTrue(mine and mine["active"])
                for a, b in zip(mine["position"], o["position"]):
                    self.assertAlmostEqual(a, b, places=3)
                # An icon inviting a touch (scaled, turned) at that moment is compared where
                # it stands, not in the screenshots.
                if mine["scale"] != o["scale"] or mine["rotationZ"] != o["rotationZ"]:
                    continue
                # What each screenshot shows there: the same art, give or take anti-aliasing.
                x, y = (int(v) for v in self.point(o["position"][:2]))
                patch = [(x + dx, y + dy) for dx in range(-15, 16, 3) for dy in range(-15, 16, 3)]

                def mean(picture):
                    return [statistics.mean(picture.getpixel(at)[c] for at in patch)
                            for c in range(3)]

                diff = sum(abs(p - q) for p, q in zip(mean(shot), mean(native_shot)))
                self.assertLess(diff, 30, f"the page shows something else at {x},{y}")
        self.assertEqual(page.errors(), [])


    def test_h_the_gate_fetches_the_pages_language_voices_and_back_closes_it(self):
        # A page of its own: a language kept by an earlier test would win over the device's.
        with cdp.Browser(width=SIZE[0], height=SIZE[1]) as browser:
            self.gate_and_voices(browser.page)

    def gate_and_voices(self, page):
        self.open("seed=1&skip-intro&lang=es_ES", page)
        self.wait_for_scene(lambda s: s.active("Game/Opening"), page=page)
        page.pump(1.0)
        self.assertFalse([d for d in page.downloads if "/MultilangSounds/" in d.url],
                         "voices fetched before anything asked for them")
        text = page.evaluate("ccall('bc_page_ui_point', 'string', ['string'], ['ParentsButton'])")
        self.assertTrue(text, "no parents' button")
        page.tap(*(float(v) for v in text.split()), hold=0.1)
        self.wait_for_scene(lambda s: s.active("ParentalGate"), page=page)
        for _ in range(50):
            voices = {d.url.split("/MultilangSounds/")[1].split("/")[0]
                      for d in page.downloads if "/MultilangSounds/" in d.url}
            if voices:
                break
            page.pump(0.1)
        self.assertEqual(voices, {"SPA"})
        # The browser's back button is the back key: it closes the gate, the topmost dialog.
        page.evaluate("history.back()")
        self.wait_for_scene(lambda s: not s.active("ParentalGate") and s.active("Game/Opening"),
                            page=page)
        self.assertEqual(page.errors(), [])

    def test_i_the_game_keeps_its_shape_with_bars_beyond_and_touches_land(self):
        page = self.page
        self.open("seed=1&skip-intro&screen=Hub")
        self.wait_for_scene(lambda s: s.active("Game/Hub"))
        try:
            # Wider than 21:9: bars left and right; narrower than 4:3: bars above and below.
            for (w, h), edges in (((1600, 400), ((3, 200), (1596, 200))),
                                  ((1000, 900), ((500, 3), (500, 896)))):
                with self.subTest(size=(w, h)):
                    page.viewport(w, h)
                    page.wait_for(f"Module.canvas.width === {w} && Module.canvas.height === {h}")
                    page.pump(0.5)
                    shot = cdp.image(page.screenshot())
                    bars = {shot.getpixel(at) for at in edges}
                    self.assertEqual(len(bars), 1, f"the bars differ: {bars}")
                    icon = self.scene().get("Game/Hub/Icon-Hamster")
                    x, y = self.point(Scene.aim(icon))
                    self.assertTrue(0 < x < w and 0 < y < h)
                    self.assertNotIn(shot.getpixel((int(x), int(y))), bars)
            # A touch at this shape still lands on the icon it aims at.
            self.tap(self.scene().get("Game/Hub/Icon-Hamster"))
            self.wait_for_scene(lambda s: s.active("Game/Hamster"))
        finally:
            page.viewport(*SIZE)
        self.assertEqual(page.errors(), [])

    def test_g_time_to_the_splash_against_the_bare_sdl_page(self):
        """Measured, not asserted: the splash's first frame against the bare SDL page's first
        frame, both fetched afresh (nothing cached), three times each."""
        page = self.page
        splash, bare = [], []
        for _ in range(3):
            page.open(self.site.address + "bare-sdl.html")
            bare.append(page.wait_for("performance.getEntriesByName('bc-first-frame')"
                                      ".map(e => e.startTime)[0]", timeout=20))
            page.open(self.url())
            splash.append(page.wait_for("performance.getEntriesByName('bc-scene-Splash')"
                                        ".map(e => e.startTime)[0]", timeout=20))
            self.assertEqual(page.errors(), [])
        s, b = statistics.median(splash), statistics.median(bare)
        print(f"\ngame page: splash at {s:.0f} ms median ({', '.join(f'{v:.0f}' for v in splash)})"
              f" against the bare SDL page's first frame at {b:.0f} ms "
              f"({', '.join(f'{v:.0f}' for v in bare)}): {s / b:.1f} times", file=sys.stderr)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE, SAMPLE = sys.argv.pop(1), sys.argv.pop(1)
    # Not built (the web preset on its own): the layout test says it is skipped.
    NATIVE = sys.argv.pop(1) if len(sys.argv) > 1 and not sys.argv[1].startswith("GamePage") \
        else None
    if NATIVE and not os.path.exists(NATIVE):
        NATIVE = None
    unittest.main(verbosity=2)
