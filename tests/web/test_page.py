"""The web page in a real browser (Debian's Chromium, headless): it loads
clean, shows a lit solid, answers real key events and its buttons, follows
the window's size, ends on ESC, keeps the pace, rests in a hidden tab, and
draws the desktop capture backend's frames, frame by frame. The page as
people use it is in test_page_use.py.

Run by ctest (label web) with the page's folder, the solid table, the
desktop program, its capture backend and the window tests' recogniser of
solids in the environment: PLENARA_SITE, PLENARA_SOLIDS, PLENARA_PROGRAM,
PLENARA_CAPTURE_LIBRARY, PLENARA_RECOGNISER."""
import os
import shutil
import socket
import statistics
import subprocess
import tempfile
import time
import unittest
import urllib.parse

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import pictures
import png_pixels
import browser
from accessibility import assert_accessible
from browser import Page
from solid_table import code_of, solids

SITE = os.environ.get("PLENARA_SITE", "")


def press(page, key, *modifiers):
    """Types `key` (with `modifiers` held) and waits until two frames have
    been drawn since, so that what it did is on the canvas."""
    frames = page.frames_drawn()
    actions = ActionChains(page.driver)
    for modifier in modifiers:
        actions.key_down(modifier)
    actions.send_keys(key)
    for modifier in reversed(modifiers):
        actions.key_up(modifier)
    actions.perform()
    page.wait_for(lambda: page.frames_drawn() >= frames + 2 or page.ended() is not None, PATIENCE)


# However busy the machine, a browser that answers at all does so within
# this: the tests wait for what they look for, up to here.
PATIENCE = 120.0


def canvas_pngs(page, count, apart=0.15):
    """`count` pictures of the canvas, `apart` seconds apart, as PNG files."""
    taken = []
    for _ in range(count):
        taken.append(page.canvas_png())
        time.sleep(apart)
    return taken


class PageTest(unittest.TestCase):
    def setUp(self):
        self.page = Page(SITE)
        self.addCleanup(self.page.close)
        self.page.load()
        self.assertTrue(self.page.wait_for(lambda: self.page.frames_drawn() >= 20, PATIENCE), "no frames")

    def press(self, key, *modifiers):
        press(self.page, key, *modifiers)

    def pictures(self, count, apart=0.15):
        return [png_pixels.read_png(png) for png in canvas_pngs(self.page, count, apart)]

    def assert_shows(self, solid):
        shown, seen = pictures.recognise_solid(canvas_pngs(self.page, 16))
        self.assertEqual(shown, solid, "the pictures held:\n" + seen)

    def median_flatness(self):
        return statistics.median(pictures.flat_share(p) for p in self.pictures(9))

    def test_loads_without_errors_and_shows_a_lit_solid_on_black(self):
        errors = [entry["message"] for entry in self.page.console() if entry["level"] == "SEVERE"]
        self.assertEqual(errors, [])
        picture = self.page.wait_for(lambda: next(
            (p for p in [self.page.canvas_picture()] if pictures.chromatic_pixels(p) > 200), None))
        self.assertIsNotNone(picture, "no lit solid")
        width, height, rows = picture
        for x, y in ((0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)):
            self.assertEqual(rows[y][x], (0, 0, 0), "the background at %d, %d" % (x, y))
        self.assertEqual(self.page.run("return document.title"), "Plenara - Shows morphing platonic polyhedra")
        assert_accessible(self, self.page, "at load")

    def test_each_solids_key_shows_its_own_solid(self):
        # Solid 1 is shown at start: from solid 2 on, and 1 last.
        for number in list(range(2, len(solids()) + 1)) + [1]:
            key, name = solids()[number - 1]
            with self.subTest(solid=name):
                self.press(key)
                self.assert_shows(number)

    def test_space_greys_every_face_and_back(self):
        self.press("5")
        self.press(Keys.SPACE)
        for picture in self.pictures(6):
            self.assertEqual(pictures.chromatic_pixels(picture), 0)
            self.assertGreater(len(pictures.lit_pixels(picture)), 200)
        self.press(Keys.SPACE)
        self.assertTrue(self.page.wait_for(lambda: pictures.chromatic_pixels(self.page.canvas_picture()) > 500))

    def test_return_switches_to_flat_shading_and_back(self):
        self.press("4")
        smooth = self.median_flatness()
        self.press(Keys.RETURN)
        flat = self.median_flatness()
        self.press(Keys.RETURN)
        smooth_again = self.median_flatness()
        self.assertLess(smooth, 0.15)
        self.assertGreater(flat, 0.25)
        self.assertLess(smooth_again, 0.15)

    def test_keys_with_the_browsers_modifiers_stay_the_browsers(self):
        for modifier in (Keys.CONTROL, Keys.ALT):
            self.press("3", modifier)
        self.assert_shows(1)

    def test_the_buttons_do_what_their_keys_do(self):
        def click(code):
            frames = self.page.frames_drawn()
            self.page.driver.find_element("css selector", "#buttons button[data-code='%d']" % code).click()
            self.page.wait_for(lambda: self.page.frames_drawn() >= frames + 2, PATIENCE)
        click(53)
        self.assert_shows(5)
        click(32)
        self.assertEqual(pictures.chromatic_pixels(self.page.canvas_picture()), 0)
        click(32)
        click(52)
        click(13)
        self.assertGreater(self.median_flatness(), 0.25)
        self.assertEqual(self.page.run("return document.activeElement.id"), "canvas", "the keyboard goes back")

    def test_escape_ends_the_demo_and_nothing_runs_after(self):
        self.press(Keys.ESCAPE)
        self.assertTrue(self.page.wait_for(lambda: self.page.ended() is not None, PATIENCE), "still running after ESC")
        self.assertEqual(self.page.ended(), 0)
        message = self.page.driver.find_element("id", "message")
        self.assertIn("The demo has ended", message.text)
        first = self.page.driver.get_screenshot_as_png()
        time.sleep(1.0)
        self.assertEqual(self.page.driver.get_screenshot_as_png(), first, "the page still changes")
        errors = [entry["message"] for entry in self.page.console() if entry["level"] == "SEVERE"]
        self.assertEqual(errors, [])

    def test_resizing_the_window_resizes_the_drawing_in_proportion(self):
        for width, height in ((700, 500), (1400, 900), (500, 800)):
            with self.subTest(window=(width, height)):
                self.page.driver.set_window_size(width, height)
                def resized():
                    backing_width, backing_height, css_width, css_height, ratio = self.page.canvas_size()
                    return (backing_width == round(css_width * ratio) and backing_height == round(css_height * ratio)
                            and abs(backing_width * 3 - backing_height * 4) <= 4)
                self.assertTrue(self.page.wait_for(resized, PATIENCE), self.page.canvas_size())
                frames = self.page.frames_drawn()
                self.page.wait_for(lambda: self.page.frames_drawn() >= frames + 2, PATIENCE)
                picture = self.page.canvas_picture()
                box = pictures.lit_box(picture)
                self.assertIsNotNone(box, "no solid after the resize")
                # The solid keeps its share of the height and its shape: its
                # box is a few tenths of the height, and about as wide as high.
                left, top, right, bottom = box
                self.assertLess(bottom - top, picture[1] * 0.6)
                self.assertLess(abs((right - left) - (bottom - top)), (bottom - top) * 0.8 + 4)

    def test_a_hidden_tab_draws_nothing(self):
        self.page.run("""
            window.framesAt = {};
            document.addEventListener('visibilitychange', () => {
              window.framesAt[document.visibilityState] = plenara._plenaraFramesDrawn();
            });""")
        first = self.page.driver.current_window_handle
        self.page.driver.switch_to.new_window("tab")
        time.sleep(2.0)
        self.page.driver.close()
        self.page.driver.switch_to.window(first)
        self.assertTrue(self.page.wait_for(lambda: "visible" in self.page.run("return window.framesAt"), PATIENCE))
        seen = self.page.run("return window.framesAt")
        self.assertIn("hidden", seen)
        self.assertLessEqual(seen["visible"] - seen["hidden"], 1, seen)
        self.assertTrue(self.page.wait_for(lambda: self.page.frames_drawn() > seen["visible"] + 10, PATIENCE))


class WithoutWebGl2Test(unittest.TestCase):
    def test_the_page_says_so_in_place_of_the_canvas_with_the_reason(self):
        with Page(SITE, browser_arguments=["--disable-webgl2"]) as page:
            page.load()
            self.assertTrue(page.wait_for(lambda: page.ended() is not None, PATIENCE), "the program did not end")
            self.assertEqual(page.ended(), 1)
            message = page.driver.find_element("id", "message")
            self.assertTrue(message.is_displayed())
            self.assertFalse(page.driver.find_element("id", "canvas").is_displayed())
            self.assertIn("needs WebGL 2", message.text)
            self.assertIn("the window could not be opened: no OpenGL: ", message.text)
            assert_accessible(self, page, "without WebGL 2")


class BrowserStartTest(unittest.TestCase):
    """The browser starts whatever else runs beside it and wherever TMPDIR
    is: a port taken between the pick and chromedriver's start costs a new
    pick, and a TMPDIR too deep for Chromium's socket a folder elsewhere."""

    def test_a_driver_port_taken_meanwhile_is_replaced(self):
        # Bound, not listening: as the local end of another program's
        # connection holds a port.
        taken = socket.socket()
        taken.bind(("127.0.0.1", 0))
        handed_out = []

        def taken_first():
            handed_out.append(taken.getsockname()[1] if not handed_out else real_free_port())
            return handed_out[-1]

        real_free_port = browser.free_port
        browser.free_port = taken_first
        try:
            with Page(SITE) as page:
                page.load()
                self.assertTrue(page.wait_for(lambda: page.frames_drawn() > 0, PATIENCE), "no frames")
        finally:
            browser.free_port = real_free_port
            taken.close()
        self.assertEqual(len(handed_out), 2, "ports handed out: %s" % handed_out)

    def test_a_temporary_folder_deep_down_is_no_hindrance(self):
        deep = tempfile.mkdtemp(prefix="a-temporary-folder-of-a-long-name-")
        deep = os.path.join(deep, "and-one-more-inside-it-of-a-long-name-too")
        os.mkdir(deep)
        tempfile.tempdir, outer = deep, tempfile.tempdir
        try:
            with Page(SITE) as page:
                page.load()
                self.assertTrue(page.wait_for(lambda: page.frames_drawn() > 0, PATIENCE), "no frames")
                folder = page.folder
        finally:
            tempfile.tempdir = outer
            shutil.rmtree(os.path.dirname(deep))
        self.assertFalse(os.path.exists(folder), "the browser's folder is left: " + folder)


class PagePictureTest(unittest.TestCase):
    """The README's picture of the page (docs/images/web-page.png) is the one
    this test takes, which it leaves at PLENARA_PAGE_PICTURE: the same title,
    key list and buttons in the same places, and a lit solid on the canvas,
    whichever frame it is. The page brings its font, so the picture is the
    same whichever fonts the machine has."""

    def test_the_readme_picture_is_the_page(self):
        with Page(SITE) as page:
            page.load()
            self.assertTrue(page.wait_for(lambda: page.frames_drawn() >= 90, PATIENCE), "no frames")
            # The text is in the page's own font, whatever fonts the machine
            # has, once that has loaded.
            self.assertTrue(page.wait_for(lambda: page.run(
                "return document.fonts.status === 'loaded' && "
                "Array.from(document.fonts).some((face) => face.status === 'loaded')"),
                PATIENCE), "the page's font did not load")
            png = page.driver.get_screenshot_as_png()
            left, top, right, bottom = page.run(
                "const r = document.getElementById('canvas').getBoundingClientRect(); "
                "return [r.left, r.top, r.right, r.bottom].map(Math.round);")
        made = os.environ["PLENARA_PAGE_PICTURE"]
        os.makedirs(os.path.dirname(made), exist_ok=True)
        with open(made, "wb") as file:
            file.write(png)
        taken = png_pixels.read_png(png)
        with open(os.environ["PLENARA_COMMITTED_PAGE_PICTURE"], "rb") as file:
            committed = png_pixels.read_png(file.read())
        self.assertEqual(taken[:2], committed[:2], "the page's size")
        width, height = taken[:2]
        differing = sum(1 for y in range(height) for x in range(width)
                        if not (left <= x < right and top <= y < bottom)
                        and max(abs(a - b) for a, b in zip(taken[2][y][x], committed[2][y][x])) > 16)
        outside = width * height - (right - left) * (bottom - top)
        self.assertLessEqual(differing, outside // 100, "the page around the canvas differs")
        canvas = (right - left, bottom - top, [row[left:right] for row in taken[2][top:bottom]])
        self.assertGreater(pictures.chromatic_pixels(canvas), 200, "no lit solid on the canvas")


class PaceTest(unittest.TestCase):
    """With the browser calling back as fast as it can, the page still draws
    at most 60 frames a second; ?unpaced lifts the pace, and a frame is then
    drawn at every callback. Neither depends on how fast the machine is: a
    busy one calls back less often, and the page draws no more."""

    def counts(self, query, seconds=5.0):
        """Over `seconds`: the frames drawn, the browser's animation frames,
        and the time, in seconds, between the first and the last of them."""
        with Page(SITE, fast_callbacks=True) as page:
            page.load(query)
            self.assertTrue(page.wait_for(lambda: page.frames_drawn() >= 30, PATIENCE), "no frames")
            page.run("window.seen = {callbacks: 0}; (function count(now) {"
                     " if (window.seen.callbacks++ === 0) { window.seen.from = now;"
                     " window.seen.first = plenara._plenaraFramesDrawn(); }"
                     " window.seen.to = now; window.seen.last = plenara._plenaraFramesDrawn();"
                     " requestAnimationFrame(count); })(performance.now());")
            time.sleep(seconds)
            seen = page.run("return window.seen")
            return seen["last"] - seen["first"], seen["callbacks"] - 1, (seen["to"] - seen["from"]) / 1000.0

    def test_at_most_sixty_frames_a_second_however_fast_the_callbacks(self):
        paced, callbacks, elapsed = self.counts("")
        print("paced: %d frames in %d animation frames of the browser over %.2f s" % (paced, callbacks, elapsed))
        self.assertGreater(paced, 0)
        # The ticks of a 60 Hz clock over the time, and the one at the start.
        self.assertLessEqual(paced, elapsed * 60 + 1)
        unpaced, callbacks, elapsed = self.counts("?unpaced")
        print("unpaced: %d frames in %d animation frames over %.2f s" % (unpaced, callbacks, elapsed))
        self.assertGreater(callbacks, 0)
        self.assertGreaterEqual(unpaced, callbacks - 1, "a frame at every animation frame")


# The modes, besides each solid of the table.
SHOWINGS = {"greyIcosahedron": "key=0:53 key=0:32", "flatDodecahedron": "key=0:52 key=0:13",
            "flatCube": "key=0:50 key=0:13"}
FRAMES, STEP = 127, 14


def desktop_frames(keys):
    """The same frames from the desktop program on its capture backend."""
    folder = tempfile.mkdtemp(prefix="plenara-desktop-")
    try:
        os.makedirs(os.path.join(folder, "libs"))
        shutil.copy(os.environ["PLENARA_PROGRAM"], os.path.join(folder, "plenara"))
        shutil.copy(os.environ["PLENARA_CAPTURE_LIBRARY"], os.path.join(folder, "libs", "tinygl.library"))
        script = "frames=%d capture=0-%d/%d out=%s %s" % (FRAMES, FRAMES - 1, STEP, folder, keys)
        subprocess.run([os.path.join(folder, "plenara")], env={"PATH": "/usr/bin:/bin", "HOME": folder,
                       "TINYGL_CAPTURE_SCRIPT": script, "MESA_SHADER_CACHE_DISABLE": "true"},
                       stdout=subprocess.DEVNULL, check=True)
        frames = {}
        for frame in range(0, FRAMES, STEP):
            with open(os.path.join(folder, "frame-%06d.ppm" % frame), "rb") as file:
                data = file.read()
            _, size, _, pixels = data.split(b"\n", 3)  # P6, the size, 255, the pixels
            width, height = map(int, size.split())
            frames[frame] = png_pixels.from_rgb(width, height, pixels)
        return frames
    finally:
        shutil.rmtree(folder, ignore_errors=True)


class SameFramesTest(unittest.TestCase):
    """A scripted run of the page (keys at frame numbers, frames kept by
    number) against the desktop capture backend's run of the same script:
    WebGL 2 through SwiftShader against Mesa's llvmpipe, so edges and the
    lighting's rounding may differ a little."""

    def compare(self, name, keys):
        script = "size=640x480 frames=%d capture=0-%d/%d %s" % (FRAMES, FRAMES - 1, STEP, keys)
        with Page(SITE) as page:
            page.load("?" + urllib.parse.urlencode({"script": script}))
            self.assertTrue(page.wait_for(lambda: page.ended() is not None, 4 * PATIENCE), "the scripted run did not end")
            self.assertEqual(page.ended(), 0)
            web = page.kept_frames()
        desktop = desktop_frames(keys)
        self.assertEqual(sorted(web), sorted(desktop))
        worst_share, worst_box, largest = 0.0, 0, 0
        for frame in sorted(desktop):
            with self.subTest(frame=frame):
                a, b = desktop[frame], web[frame]
                self.assertEqual(a[:2], b[:2])
                differing = 0
                for row_a, row_b in zip(a[2], b[2]):
                    for pa, pb in zip(row_a, row_b):
                        if pa != pb:
                            difference = max(abs(x - y) for x, y in zip(pa, pb))
                            largest = max(largest, difference)
                            differing += difference > 16
                share = differing / (a[0] * a[1])
                box_a, box_b = pictures.lit_box(a), pictures.lit_box(b)
                self.assertEqual(box_a is None, box_b is None)
                off = 0 if box_a is None else max(abs(p - q) for p, q in zip(box_a, box_b))
                self.assertLessEqual(share, 0.01, "%d pixels differ by more than 16 levels" % differing)
                self.assertLessEqual(off, 2, "the lit boxes differ by %d pixels" % off)
                worst_share, worst_box = max(worst_share, share), max(worst_box, off)
        print("%s: at worst %.3f %% of the pixels differ by more than 16 levels, the lit box by %d px; "
              "the largest difference %d levels" % (name, 100 * worst_share, worst_box, largest))

    def test_each_solid(self):
        for key, name in solids():
            with self.subTest(solid=name):
                self.compare(name, "key=0:%d" % code_of(key))


for showing, words in SHOWINGS.items():
    setattr(SameFramesTest, "test_" + showing, lambda self, name=showing, keys=words: self.compare(name, keys))


if __name__ == "__main__":
    unittest.main()
