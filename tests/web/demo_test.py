#!/usr/bin/python3
"""The engine's demo page in headless Chromium: its first frame comes before the demo's files have
arrived, touches reach the engine (a physics body, two fingers at once, a cancel), the audio
starts on the first touch, a hidden page pauses, the store survives a reload right after a save,
and the console stays clean. Prints what the page downloads before its first frame and how long
its frames take.

    tests/web/demo_test.py build/web/site
"""
import os
import statistics
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

SITE = None
BUILT = "performance.getEntriesByName('bc-demo-built').length > 0"
AUDIO_STATE = "Object.values(AL.contexts).map(c => c.audioCtx.state).join()"


class DemoPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = cdp.Site(SITE)
        # Chromium's own policy, as on a phone: no sound before the page is touched.
        cls.browser = cdp.Browser(width=1280, height=720)
        cls.page = cls.browser.page
        cls.open()

    @classmethod
    def open(cls):
        cls.page.open(cls.site.address + "demo.html")
        cls.page.wait_for(BUILT, timeout=20)
        cls.page.wait_for("Module.bcInput")  # the demo's first frame has run

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.close()

    def point(self, name):
        """Where the page shows the named object, in CSS pixels."""
        text = self.page.evaluate(
            f"ccall('bc_demo_page_point', 'string', ['string'], [{name!r}])")
        self.assertTrue(text, f"no {name} in the scene")
        x, y = (float(v) for v in text.split())
        return x, y

    def scene_object(self, name):
        import json
        dump = json.loads(self.page.evaluate("UTF8ToString(_bc_demo_scene())"))
        return next(o for o in dump["objects"] if o["name"] == name)

    def colour(self, name):
        return self.scene_object(name)["state"]["SpriteRenderer"]["color"]

    def test_a_first_frame_comes_before_the_demo_has_arrived(self):
        page = self.page
        first, built = page.mark("bc-first-frame"), page.mark("bc-demo-built")
        self.assertLess(first, built)
        # What had arrived when the first frame was drawn: the page, the program, settings.json.
        before = page.evaluate(
            "performance.getEntriesByType('resource')"
            f".filter(e => e.responseEnd <= {first})"
            ".map(e => [e.name.split('/').pop(), e.encodedBodySize])")
        self.assertLessEqual({"demo.js", "demo.wasm", "settings.json"},
                             {name for name, _ in before})
        boot = [(n, s) for n, s in before if n in ("demo.js", "demo.wasm", "settings.json")]
        picture = cdp.image(page.screenshot())
        sky = picture.getpixel((5, 5))
        present = picture.getpixel(tuple(int(v) for v in self.point("Present")))
        self.assertGreater(sum(abs(a - b) for a, b in zip(sky, present)), 100,
                           f"the present is not drawn over the sky: {present} against {sky}")

        stats = page.sample_frames(2.0)
        costs = page.evaluate("Module.bcFrameMs.slice(-120)")
        html = next(d.bytes for d in page.downloads if d.url.endswith(".html"))
        print(f"\ndemo page: {html + sum(size for _, size in boot)} bytes needed for its first "
              f"frame ({', '.join(f'{n} {s}' for n, s in sorted(boot))}, html {html}); "
              f"{page.downloaded_bytes()} bytes in all; first frame at {first:.0f} ms, demo "
              f"built at {built:.0f} ms; frames {stats.median_ms:.1f} ms median, "
              f"{stats.p95_ms:.1f} ms p95, {stats.max_ms:.1f} ms longest; engine step "
              f"{statistics.median(costs):.2f} ms median, {max(costs):.2f} ms longest",
              file=sys.stderr)
        self.assertEqual(page.errors(), [])

    def test_c_a_touch_reaches_a_physics_body(self):
        self.assertEqual(self.colour("Block"), [1.0, 1.0, 1.0, 1.0])
        self.page.tap(*self.point("Block"))
        self.page.wait_for("Module.bcInput.ended >= 1")
        self.page.pump(0.1)
        self.assertNotEqual(self.colour("Block"), [1.0, 1.0, 1.0, 1.0],
                            "the picker did not find the block's body under the touch")

    def test_d_two_fingers_at_once_and_a_cancel(self):
        page = self.page
        began = page.evaluate("Module.bcInput.began")
        page.touch("start", [(300, 300, 1), (900, 300, 2)])
        page.touch("move", [(320, 320, 1), (880, 320, 2)])
        page.wait_for("Module.bcInput.held === 2")
        self.assertEqual(page.evaluate("Module.bcInput.began"), began + 2)
        ended = page.evaluate("Module.bcInput.ended")
        # The browser takes both fingers back (a system gesture, say): cancelled, not lifted.
        page.touch("cancel", [])
        page.wait_for("Module.bcInput.held === 0")
        self.assertEqual(page.evaluate("Module.bcInput.cancelled"), 2)
        self.assertEqual(page.evaluate("Module.bcInput.ended"), ended)
        self.assertGreaterEqual(page.evaluate("Module.bcInput.mostHeld"), 2)
        # No page can cancel a touchcancel; asking would make Chromium log an intervention.
        self.assertEqual(page.errors(), [])
        self.assertFalse([t for _, t in page.console if "touchcancel" in t])

    def test_b_audio_starts_on_the_first_touch_and_a_press_is_kept(self):
        page = self.page
        # Nothing has touched the page yet (the tests before this one do not).
        self.assertEqual(page.evaluate(AUDIO_STATE), "suspended")
        presses = page.evaluate("_bc_demo_presses()")
        page.tap(*self.point("Sound Button"))
        page.wait_for(f"{AUDIO_STATE} === 'running'")
        page.wait_for(f"_bc_demo_presses() === {presses + 1}")
        self.open()
        self.assertEqual(page.evaluate("_bc_demo_presses()"), presses + 1)
        # A press stored and the page reloaded in the same task: the write must be on its way
        # before the page goes.
        page.navigate_by("_bc_demo_count_press(); location.reload()")
        page.wait_for(BUILT, timeout=20)
        self.assertEqual(page.evaluate("_bc_demo_presses()"), presses + 2)
        self.assertEqual(page.errors(), [])

    def test_f_the_canvas_follows_the_page_at_its_pixel_ratio(self):
        page = self.page
        try:
            page.viewport(1000, 450, scale=2)
            page.wait_for("Module.canvas.width === 2000 && Module.canvas.height === 900")
            # The engine draws at the canvas's pixels, and a touch still lands where it shows.
            page.wait_for("JSON.parse(UTF8ToString(_bc_demo_scene())).objects.length > 0")
            self.assertEqual(self.colour("Tree"), [1.0, 1.0, 1.0, 1.0])
            page.tap(*self.point("Tree"))
            page.pump(0.2)
            self.assertNotEqual(self.colour("Tree"), [1.0, 1.0, 1.0, 1.0])
            shot = cdp.image(page.screenshot())
            self.assertEqual(shot.size, (2000, 900))
        finally:
            page.viewport(1280, 720)
        self.assertEqual(page.errors(), [])

    def test_e_a_hidden_page_pauses_and_comes_back(self):
        page = self.page
        page.tap(*self.point("Sound Button"))
        page.wait_for(f"{AUDIO_STATE} === 'running'")

        def show(hidden):
            page.evaluate(
                f"Object.defineProperty(document, 'hidden', {{configurable: true, get: () => "
                f"{str(hidden).lower()}}}); Object.defineProperty(document, 'visibilityState', "
                f"{{configurable: true, get: () => '{'hidden' if hidden else 'visible'}'}}); "
                "document.dispatchEvent(new Event('visibilitychange'))")

        show(True)
        page.wait_for(f"AL.paused && {AUDIO_STATE} === 'suspended'")
        self.assertIn(("log", "app: paused"), page.console)
        show(False)
        page.wait_for(f"!AL.paused && {AUDIO_STATE} === 'running'")
        self.assertIn(("log", "app: resumed"), page.console)
        self.assertEqual(page.errors(), [])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    SITE = sys.argv.pop(1)
    unittest.main(verbosity=2)
