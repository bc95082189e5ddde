#!/usr/bin/python3
"""The bare SDL page in headless Chromium: it loads, draws frame after frame, touches and
clicks reach SDL, and the console stays clean. Prints what the page downloads and when its
first frame is drawn (the yardstick for the game page's start).

    tests/web/bare_sdl_test.py build/web/site
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

PAGE_DIR = None
BACKGROUND = (30, 60, 120)
ORANGE = (240, 140, 40)
GREEN = (40, 200, 40)
CANCEL_NOTE = "intervention: Ignored attempt to cancel a touchcancel event"


class BareSdlPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = cdp.Site(PAGE_DIR)
        cls.browser = cdp.Browser(width=1280, height=720)
        cls.page = cls.browser.page
        cls.page.open(cls.site.address + "bare-sdl.html")
        cls.page.wait_for("Module.bcFrames > 0")
        cls.page.pump(0.3)  # the last loadingFinished events

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.close()

    def frames(self):
        return self.page.evaluate("Module.bcFrames")

    def shown(self):
        """The colours at a corner and at the centre once two more frames are drawn."""
        self.page.wait_for(f"Module.bcFrames >= {self.frames() + 2}")
        picture = cdp.image(self.page.screenshot())
        return picture.getpixel((10, 10)), picture.getpixel((640, 360))

    def assertColour(self, actual, expected):
        self.assertTrue(all(abs(a - e) <= 8 for a, e in zip(actual, expected)),
                        f"{actual} is not {expected}")

    def test_a_page_loads_and_draws_each_frame(self):
        first = self.frames()
        self.page.wait_for(f"Module.bcFrames >= {first + 10}", timeout=5)
        corner, centre = self.shown()
        self.assertColour(corner, BACKGROUND)
        self.assertColour(centre, ORANGE)

        types = {os.path.splitext(d.url)[1]: d for d in self.page.downloads}
        self.assertEqual(types[".wasm"].mime, "application/wasm")
        stats = self.page.sample_frames(1.0)
        sizes = ", ".join(f"{d.url.rsplit('/', 1)[-1]} {d.bytes}" for d in self.page.downloads)
        print(f"\nbare SDL page: {self.page.downloaded_bytes()} bytes downloaded ({sizes}); "
              f"first frame at {self.page.mark('bc-first-frame'):.0f} ms; "
              f"frames {stats.median_ms:.1f} ms median, {stats.max_ms:.1f} ms longest; "
              f"renderer {self.page.evaluate('Module.bcRenderer')}", file=sys.stderr)
        self.assertEqual(self.page.errors(), [])

    def test_b_touches_and_clicks_reach_sdl(self):
        page = self.page
        page.tap(640, 360)
        page.wait_for("Module.bcFingerDowns === 1 && Module.bcFingersHeld === 0")
        self.assertColour(self.shown()[1], GREEN)

        # Two fingers at once, moved together, then cancelled (as when the page loses them).
        page.touch("start", [(300, 300), (900, 300)])
        page.touch("move", [(320, 320), (880, 320)])
        page.wait_for("Module.bcMostFingersHeld === 2")
        page.touch("cancel", [])
        page.wait_for("Module.bcFingersHeld === 0")
        self.assertEqual(page.evaluate("Module.bcFingerDowns"), 3)
        self.assertEqual(page.evaluate("Module.bcClicks"), 0, "a touch made a mouse click")

        page.click(640, 360)
        page.wait_for("Module.bcClicks === 1")
        self.assertColour(self.shown()[1], ORANGE)
        # SDL 2.26 asks to cancel the default of touchcancel too, which no page can; Chromium
        # notes that it ignored it.
        self.assertEqual(page.errors(allow=[CANCEL_NOTE]), [])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PAGE_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
