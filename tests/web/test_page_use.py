"""The page as people use it, in a real browser (Debian's Chromium,
headless): with the keyboard alone and a screen reader's landmarks, on a
phone and in a wide and short window, in full screen, after its end, from
the disk, without its program or JavaScript, when WebGL is taken away and
given back, at another device pixel ratio and beyond the browser's largest
canvas, and offline; in each of those states axe-core finds nothing wrong.

Run by ctest (label web) with the page's folder in PLENARA_SITE, the
solid table in PLENARA_SOLIDS and the window tests' recogniser of solids
in PLENARA_RECOGNISER."""
import hashlib
import os
import re
import stat
import subprocess
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import pictures
import png_pixels
from accessibility import assert_accessible
from browser import Page
from solid_table import code_of, solids
from test_page import PATIENCE, SITE, canvas_pngs, press

STATE_AT_START = "Tetrahedron, coloured faces, smooth shading."


def state(page):
    """The state in words, and what the toolbar says of it: the solid marked
    current, and whether each switch is pressed."""
    return page.run("""
        const pressed = (code) => document.querySelector(`#buttons [data-code='${code}']`).ariaPressed;
        const current = document.querySelector("#buttons [aria-current='true']");
        return [document.getElementById('state').textContent, current ? Number(current.dataset.code) - 48 : 0,
                pressed(32), pressed(13)];""")


def started(page):
    return page.wait_for(lambda: page.frames_drawn() >= 20, PATIENCE)


class KeyboardTest(unittest.TestCase):
    def setUp(self):
        self.page = Page(SITE)
        self.addCleanup(self.page.close)
        self.page.load()
        self.assertTrue(started(self.page), "no frames")

    def button(self, code):
        return self.page.driver.find_element("css selector", "#buttons button[data-code='%d']" % code)

    def test_enter_and_space_on_a_focused_button_press_that_button_alone(self):
        # (button, the state after Enter on it, and after Space then).
        def octahedron(grey, flat):
            return ["Octahedron, %s faces, %s shading." % ("grey" if grey else "coloured", "flat" if flat else "smooth"),
                    3, str(grey).lower(), str(flat).lower()]
        def solid(name, number):
            return ["%s, coloured faces, smooth shading." % name, number, "false", "false"]
        cases = [(51, octahedron(False, False), octahedron(False, False)),
                 (32, octahedron(True, False), octahedron(False, False)),
                 (13, octahedron(False, True), octahedron(False, False))]
        cases += [(code_of(key), solid(name, number), solid(name, number))
                  for number, (key, name) in enumerate(solids(), 1) if number != 3]
        for code, after_enter, after_space in cases:
            for key, expected in ((Keys.ENTER, after_enter), (Keys.SPACE, after_space)):
                with self.subTest(button=code, key=key):
                    self.page.run("arguments[0].focus()", self.button(code))
                    press(self.page, key)
                    self.assertEqual(state(self.page), expected)
                    self.assertEqual(self.page.run("return document.activeElement.dataset.code"), str(code),
                                     "the focus stays on the button")
        # The demo's own keys are not the toolbar's: the last solid pressed
        # stays.
        self.page.run("arguments[0].focus()", self.button(52))
        press(self.page, "2")
        self.assertEqual(state(self.page)[1], len(solids()))

    def test_the_keyboard_alone_reaches_every_control_and_the_canvas_shows_its_focus(self):
        solid_codes = [str(code_of(key)) for key, _ in solids()]
        controls = solid_codes + ["32", "13", "full-screen"]
        order = []
        for key in [Keys.TAB] + [Keys.ARROW_RIGHT] * len(controls) + [Keys.END, Keys.HOME, Keys.TAB]:
            ActionChains(self.page.driver).send_keys(key).perform()
            order.append(self.page.run("const e = document.activeElement; "
                                       "return e.dataset.code || e.id || e.textContent;"))
        first_link = self.page.run("return document.querySelector('footer a').textContent")
        self.assertEqual(order, controls + [solid_codes[0], "full-screen", solid_codes[0], first_link])
        ActionChains(self.page.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).send_keys(Keys.TAB) \
            .key_up(Keys.SHIFT).perform()
        self.assertEqual(self.page.run("return document.activeElement.id"), "canvas")
        self.assertTrue(self.page.run("return document.activeElement.matches(':focus-visible')"))
        # The ring is there to see, on the black around the canvas.
        left, top, bottom = self.page.run("const r = canvas.getBoundingClientRect(); "
                                          "return [r.left, r.top, r.bottom].map(Math.round);")
        _, _, rows = png_pixels.read_png(self.page.driver.get_screenshot_as_png())
        ring = rows[(top + bottom) // 2][left - 3]
        self.assertGreater(ring[2], 200, "no focus ring beside the canvas: %s" % (ring,))

    def test_the_state_is_in_words_and_on_the_toolbar_after_each_key(self):
        self.assertEqual(state(self.page), [STATE_AT_START, 1, "false", "false"])
        steps = [("3", ["Octahedron, coloured faces, smooth shading.", 3, "false", "false"]),
                 (Keys.SPACE, ["Octahedron, grey faces, smooth shading.", 3, "true", "false"]),
                 (Keys.RETURN, ["Octahedron, grey faces, flat shading.", 3, "true", "true"]),
                 ("5", ["Icosahedron, grey faces, flat shading.", 5, "true", "true"]),
                 ("9", ["Icosahedron, grey faces, flat shading.", 5, "true", "true"]),
                 (Keys.SPACE, ["Icosahedron, coloured faces, flat shading.", 5, "false", "true"])]
        for key, expected in steps:
            with self.subTest(key=key):
                press(self.page, key)
                self.assertEqual(state(self.page), expected)
                grey = pictures.chromatic_pixels(self.page.canvas_picture()) == 0
                self.assertEqual(grey, expected[2] == "true", "the picture says otherwise")
                assert_accessible(self, self.page, "with %s shown" % expected[0])
        # Under the pointer, each button in its state: the current solid's,
        # a switch on and one off, and the others.
        for button in self.page.driver.find_elements("css selector", "#buttons button"):
            with self.subTest(pointer_on=button.text):
                ActionChains(self.page.driver).move_to_element(button).perform()
                assert_accessible(self, self.page, "with the pointer on " + button.text, rules=["color-contrast"])

    def test_a_screen_reader_finds_the_landmarks_the_toolbar_and_the_live_state(self):
        nodes = self.page.devtools("Accessibility.getFullAXTree")["nodes"]
        roles = [node.get("role", {}).get("value") for node in nodes if not node.get("ignored")]
        for role in ("main", "complementary", "contentinfo", "toolbar", "heading"):
            self.assertIn(role, roles)
        named = {node.get("name", {}).get("value"): node for node in nodes
                 if node.get("role", {}).get("value") == "button"}
        for name in ["%s %s" % solid for solid in solids()] + ["Grey faces SPACE", "Flat shading RETURN",
                                                                "Full screen"]:
            self.assertIn(name, named)
        pressed = {prop["name"]: prop["value"]["value"] for prop in named["Grey faces SPACE"].get("properties", [])}
        self.assertEqual(pressed.get("pressed"), "false")
        self.assertEqual(self.page.run("return document.getElementById('state').ariaLive"), "polite")


class EndTest(unittest.TestCase):
    def test_start_again_after_escape_runs_the_program_anew(self):
        with Page(SITE) as page:
            page.load()
            self.assertTrue(started(page), "no frames")
            press(page, "4")
            for run in range(2):
                with self.subTest(run=run):
                    press(page, Keys.ESCAPE)
                    self.assertTrue(page.wait_for(lambda: page.ended() == 0, PATIENCE), "still running after ESC")
                    again = page.driver.find_element("css selector", "#message button")
                    self.assertEqual(again.text, "Start again")
                    self.assertEqual(page.run("return document.activeElement.textContent"), "Start again")
                    assert_accessible(self, page, "after the end")
                    press(page, Keys.ENTER)
                    self.assertTrue(started(page), "no frames after the start again")
                    self.assertIsNone(page.ended())
                    self.assertEqual(state(page), [STATE_AT_START, 1, "false", "false"])
                    self.assertTrue(page.wait_for(
                        lambda: pictures.chromatic_pixels(page.canvas_picture()) > 200, PATIENCE), "no lit solid")
            errors = [entry["message"] for entry in page.console() if entry["level"] == "SEVERE"]
            self.assertEqual(errors, [])


class FullScreenTest(unittest.TestCase):
    def test_the_control_puts_the_canvas_alone_on_the_screen_and_escape_brings_the_page_back(self):
        with Page(SITE) as page:
            page.load()
            self.assertTrue(started(page), "no frames")
            control = page.driver.find_element("id", "full-screen")
            full = "return document.fullscreenElement ? document.fullscreenElement.id : ''"
            for leave in ("Escape", "the control"):
                with self.subTest(leave=leave):
                    control.click()
                    self.assertTrue(page.wait_for(lambda: page.run(full) == "stage", PATIENCE), "not in full screen")
                    self.assertTrue(page.wait_for(lambda: control.get_attribute("aria-pressed") == "true", PATIENCE))
                    self.assertTrue(page.wait_for(lambda: page.run(
                        "const r = canvas.getBoundingClientRect(); return r.width === innerWidth && "
                        "r.height === innerHeight && canvas.width === Math.round(r.width * devicePixelRatio);"),
                        PATIENCE), "the canvas does not fill the screen")
                    assert_accessible(self, page, "in full screen")
                    frames = page.frames_drawn()
                    self.assertTrue(page.wait_for(lambda: page.frames_drawn() > frames + 5, PATIENCE))
                    if leave == "Escape":
                        # Headless Chromium keeps Escape to itself in full
                        # screen, and does nothing with it: the page is given
                        # the key as a browser that hands it on does.
                        page.run("canvas.dispatchEvent(new KeyboardEvent('keydown', "
                                 "{key: 'Escape', keyCode: 27, bubbles: true}))")
                    else:
                        page.run("document.getElementById('full-screen').click()")
                    self.assertTrue(page.wait_for(lambda: page.run(full) == "", PATIENCE), "still in full screen")
                    self.assertTrue(page.wait_for(lambda: control.get_attribute("aria-pressed") == "false", PATIENCE))
                    frames = page.frames_drawn()
                    self.assertTrue(page.wait_for(lambda: page.frames_drawn() > frames + 5, PATIENCE))
                    self.assertIsNone(page.ended(), "ESC in full screen ended the demo")
            press(page, Keys.ESCAPE)
            self.assertTrue(page.wait_for(lambda: page.ended() == 0, PATIENCE), "ESC out of full screen ends it")


# (width, height, device pixel ratio, touch): phones standing and lying,
# the smallest and largest windows, and the wide and short one.
SIZES = [(390, 844, 3, True), (844, 390, 3, True), (320, 480, 2, True), (480, 320, 2, True),
         (1600, 400, 1, False), (320, 480, 1, False), (480, 320, 1, False), (640, 360, 1, False),
         (1100, 700, 1, False), (3840, 2160, 1, False), (2160, 3840, 1, False)]


def layout(page):
    """What of the page is beyond the window, and how its controls look."""
    return page.run("""
        const d = document.documentElement, out = [];
        for (const e of document.querySelectorAll('button, a, canvas, h1, #state')) {
          if (e.hidden || e.getClientRects().length === 0) continue;
          const r = e.getBoundingClientRect();
          if (r.left < 0 || r.top < 0 || r.right > innerWidth || r.bottom > innerHeight)
            out.push(e.textContent.trim() || e.id);
        }
        const visible = (selector) => Array.from(document.querySelectorAll(selector))
            .some((e) => e.getClientRects().length > 0);
        return {scroll: [d.scrollWidth, d.scrollHeight], outside: out,
                canvas: [canvas.clientWidth, canvas.clientHeight],
                keys: visible('#keys'), keysOnButtons: visible('#buttons kbd'),
                labels: Array.from(document.querySelectorAll('#buttons button')).map((b) =>
                    Array.from(b.childNodes).filter((n) => n.nodeType === Node.TEXT_NODE ||
                        n.getBoundingClientRect().width > 1)
                    .map((n) => n.textContent.trim()).filter((t) => t).join(' '))};""")


class LayoutTest(unittest.TestCase):
    def test_no_size_scrolls_or_cuts_a_control_off(self):
        with Page(SITE) as page:
            page.load()
            self.assertTrue(started(page), "no frames")
            self.assertEqual(page.run("return getComputedStyle(document.documentElement).colorScheme"), "dark")
            for width, height, ratio, touch in SIZES:
                with self.subTest(size=(width, height), ratio=ratio, touch=touch):
                    page.devtools("Emulation.setDeviceMetricsOverride", width=width, height=height,
                                  deviceScaleFactor=ratio, mobile=touch)
                    page.devtools("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5)
                    self.assertTrue(page.wait_for(lambda: page.run(
                        "return innerWidth === %d && innerHeight === %d && canvas.width === "
                        "Math.round(canvas.getBoundingClientRect().width * devicePixelRatio)" % (width, height)),
                        PATIENCE), page.canvas_size())
                    assert_accessible(self, page, "at %d x %d" % (width, height))
                    seen = layout(page)
                    self.assertEqual(seen["scroll"], [width, height], "the page scrolls")
                    self.assertEqual(seen["outside"], [], "cut off")
                    canvas_width, canvas_height = seen["canvas"]
                    self.assertGreaterEqual(canvas_width, 100)
                    self.assertLessEqual(abs(canvas_width * 3 - canvas_height * 4), 4)
                    labels = seen["labels"][:len(solids()) + 2]
                    if touch:
                        self.assertFalse(seen["keys"] or seen["keysOnButtons"], "keys shown on a touch screen")
                        self.assertEqual(labels, [name for _, name in solids()] + ["Grey faces", "Flat shading"])
                    else:
                        self.assertEqual(labels, [key for key, _ in solids()] + ["Grey faces SPACE",
                                                                                  "Flat shading RETURN"])
                    # The state names each solid in turn, in words of its own.
                    for key, name in solids():
                        press(page, key)
                        seen = layout(page)
                        self.assertEqual([seen["scroll"], seen["outside"]], [[width, height], []],
                                         "scrolls or cuts a control off with the %s shown" % name)


# The page's windows for its first paint: a phone standing, the smallest,
# a short one and a desktop's.
FIRST_PAINTS = [(412, 823, 1.75, True), (320, 480, 2, True), (640, 360, 1, False), (1350, 940, 1, False)]


def layout_shifts(page):
    """Every shift of the layout since the page was loaded, as [(how much,
    what moved)]; the browser keeps them from the first paint on."""
    return page.driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        const what = (entry) => entry.sources.map((s) => s.node ? s.node.id || s.node.nodeName : '?').join(', ');
        new PerformanceObserver((list) => done(list.getEntries().map((e) => [e.value, what(e)])))
            .observe({type: 'layout-shift', buffered: true});
        setTimeout(() => done([]), 1000);""")


class FirstPaintTest(unittest.TestCase):
    def test_nothing_moves_once_the_page_is_first_painted(self):
        with Page(SITE) as page:
            for width, height, ratio, touch in FIRST_PAINTS:
                with self.subTest(size=(width, height)):
                    page.devtools("Emulation.setDeviceMetricsOverride", width=width, height=height,
                                  deviceScaleFactor=ratio, mobile=touch)
                    page.load()
                    self.assertTrue(page.wait_for(lambda: page.frames_drawn() >= 60 and page.run(
                        "return document.fonts.status === 'loaded'"), PATIENCE), "no frames")
                    self.assertEqual(state(page)[0], STATE_AT_START)
                    self.assertEqual(layout_shifts(page), [])

    def test_the_page_as_served_holds_the_state_at_start_and_loads_its_script_without_waiting_for_it(self):
        with open(os.path.join(SITE, "index.html"), encoding="utf-8") as file:
            served = file.read()
        self.assertEqual(re.search(r'<p id="state"[^>]*>([^<]*)</p>', served).group(1), STATE_AT_START)
        self.assertEqual(re.findall(r"<script[^>]*>", served), ['<script src="page.js" defer>'])


def drawing_size(page):
    """The canvas's size, its drawing buffer's, the viewport the program
    set, and the size on the page in device pixels."""
    return page.run("""
        const gl = canvas.getContext('webgl2'), r = canvas.getBoundingClientRect();
        return [canvas.width, canvas.height, gl.drawingBufferWidth, gl.drawingBufferHeight,
                Array.from(gl.getParameter(gl.VIEWPORT)),
                Math.round(r.width * devicePixelRatio), Math.round(r.height * devicePixelRatio)];""")


class PixelRatioTest(unittest.TestCase):
    def test_the_canvas_follows_the_ratio_alone_and_keeps_its_proportions_beyond_the_browsers_limit(self):
        with Page(SITE) as page:
            page.load()
            self.assertTrue(started(page), "no frames")
            # (window, ratio, whether the browser gives all it is asked)
            for width, height, ratio, whole in ((1100, 700, 1, True), (1100, 700, 2, True), (1100, 700, 3, True),
                                                (4000, 3000, 4, False)):
                with self.subTest(window=(width, height), ratio=ratio):
                    # Chromium tells the page of a new ratio when an
                    # override begins, not when one changes.
                    page.devtools("Emulation.clearDeviceMetricsOverride")
                    page.devtools("Emulation.setDeviceMetricsOverride", width=width, height=height,
                                  deviceScaleFactor=ratio, mobile=False)
                    def followed():
                        size = drawing_size(page)
                        return size[:2] == size[2:4] and size[4] == [0, 0] + size[:2] and page.run(
                            "return devicePixelRatio") == ratio and (not whole or size[:2] == size[5:])
                    self.assertTrue(page.wait_for(followed, PATIENCE), drawing_size(page))
                    frames = page.frames_drawn()
                    self.assertTrue(page.wait_for(lambda: page.frames_drawn() > frames + 2, PATIENCE))
                    width_drawn, height_drawn, _, _, _, wanted_width, wanted_height = drawing_size(page)
                    if not whole:
                        self.assertLess(width_drawn, wanted_width, "the browser gave all: no limit tested")
                    self.assertLessEqual(abs(width_drawn * wanted_height - height_drawn * wanted_width),
                                         wanted_height + wanted_width, "out of proportion")


class ContextLossTest(unittest.TestCase):
    def test_a_lost_context_stops_the_frames_and_they_go_on_where_they_were_when_it_is_back(self):
        with Page(SITE) as page:
            page.load()
            self.assertTrue(started(page), "no frames")
            press(page, "3")
            press(page, Keys.RETURN)
            page.run("window.loser = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');"
                     "window.loser.loseContext();")
            message = page.driver.find_element("id", "message")
            self.assertTrue(page.wait_for(message.is_displayed, PATIENCE), "nothing said")
            self.assertIn("taken the drawing away", message.text)
            assert_accessible(self, page, "while WebGL is away")
            lost_at = page.frames_drawn()
            page.run("window.callbacks = 0; (function count() { ++window.callbacks; "
                     "requestAnimationFrame(count); })();")
            self.assertTrue(page.wait_for(lambda: page.run("return window.callbacks") >= 60, PATIENCE))
            self.assertEqual(page.frames_drawn(), lost_at, "frames counted while WebGL was away")
            page.run("window.loser.restoreContext();")
            self.assertTrue(page.wait_for(lambda: page.frames_drawn() > lost_at + 20, PATIENCE), "no frames after")
            self.assertFalse(message.is_displayed())
            self.assertEqual(state(page)[0], "Octahedron, coloured faces, flat shading.")
            seen = canvas_pngs(page, 16, apart=0)
            shown, held = pictures.recognise_solid(seen)
            self.assertEqual(shown, 3, "the pictures held:\n" + held)
            self.assertGreater(max(pictures.flat_share(png_pixels.read_png(p)) for p in seen), 0.25, "not flat")
            said = [entry for entry in page.console() if "took the WebGL context away" in entry["message"]]
            self.assertEqual(len(said), 1)
            errors = [entry["message"] for entry in page.console() if entry["level"] == "SEVERE"]
            self.assertEqual(errors, [])


class WhatCannotWorkTest(unittest.TestCase):
    def test_the_page_says_why(self):
        # (what is wrong, how to make it so, what the page says)
        cases = [("from the disk", lambda page: page.driver.get("file://" + os.path.realpath(SITE) + "/index.html"),
                  ["must be served by a web server", "scripts/web"]),
                 ("no plenara.wasm", lambda page: blocked(page, "*plenara.wasm"),
                  ["could not be downloaded", "plenara.wasm did not arrive"]),
                 ("no plenara.js", lambda page: blocked(page, "*plenara.js"),
                  ["could not be downloaded", "plenara.js did not arrive"])]
        for name, make, words in cases:
            with self.subTest(name), Page(SITE) as page:
                make(page)
                message = page.driver.find_element("id", "message")
                self.assertTrue(page.wait_for(message.is_displayed, PATIENCE), "nothing said")
                for word in words:
                    self.assertIn(word, message.text)
                self.assertFalse(page.driver.find_element("id", "canvas").is_displayed())
                assert_accessible(self, page, name)

    def test_without_javascript_the_page_says_what_it_needs(self):
        with Page(SITE) as page:
            page.devtools("Emulation.setScriptExecutionDisabled", value=True)
            page.load()
            line = page.driver.find_element("id", "no-script")
            self.assertTrue(line.is_displayed())
            self.assertIn("needs JavaScript", line.text)
            self.assertFalse(page.driver.find_element("id", "buttons").is_displayed(), "dead buttons")


def blocked(page, pattern):
    page.devtools("Network.enable")
    page.devtools("Network.setBlockedURLs", urls=[pattern])
    page.load()


class OfflineTest(unittest.TestCase):
    def test_the_browser_finds_the_manifest_and_the_service_worker_and_a_second_visit_works_offline(self):
        with Page(SITE) as page:
            page.load(page="")  # the address scripts/web gives
            self.assertTrue(started(page), "no frames")
            self.assertTrue(page.wait_for(lambda: page.run("return navigator.serviceWorker.controller !== null"),
                                          PATIENCE), "no service worker took the page")
            manifest = page.devtools("Page.getAppManifest")
            self.assertTrue(manifest["url"].endswith("/plenara.webmanifest"), manifest)
            self.assertEqual(manifest["errors"], [])
            self.assertEqual(page.devtools("Page.getInstallabilityErrors")["installabilityErrors"], [])
            page.devtools("Network.enable")
            # What the browser's own cache holds is not the worker's.
            page.devtools("Network.clearBrowserCache")
            page.devtools("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                          uploadThroughput=-1)
            # And no server behind the emulation either: its port is closed,
            # and so are the connections the browser kept open.
            page.server.stop()
            # Every name of the page: its folder and index.html, with a query
            # and without.
            for name, query in (("", ""), ("index.html", ""), ("", "?x=1"), ("index.html", "?x=1")):
                with self.subTest(page="/" + name + query):
                    page.load(query, page=name)
                    self.assertTrue(started(page), "no frames offline")
                    self.assertIsNone(page.ended())
                    self.assertFalse(page.driver.find_element("id", "message").is_displayed())


class SiteVersionTest(unittest.TestCase):
    def test_the_service_worker_keeps_the_pages_files_under_a_version_made_from_them(self):
        with open(os.path.join(SITE, "sw.js")) as file:
            worker = file.read()
        version = re.search(r'const version = "plenara-([0-9a-f]{16})";', worker).group(1)
        files = re.findall(r'"([^"]+)"', re.search(r"const files = \[(.*)\];", worker).group(1))
        with open(os.path.join(SITE, "index.html")) as file:
            page = file.read()
        loaded = re.findall(r'(?:src|href)="([^":]+)"', page) + ["plenara.js", "plenara.wasm"]
        for name in loaded:
            if not name.startswith("fonts/LICENSE"):
                self.assertIn(name, files + ["index.html"])
        contents = ""
        for name in files:
            with open(os.path.join(SITE, "index.html" if name == "./" else name), "rb") as file:
                contents += "%s %s\n" % ("index.html" if name == "./" else name, hashlib.sha256(file.read()).hexdigest())
        self.assertEqual(version, hashlib.sha256(contents.encode()).hexdigest()[:16])


    def test_a_web_server_of_another_user_can_read_every_file(self):
        # (path, its mode), of every folder and file that is not so.
        wrong = []
        for folder, folders, files in os.walk(SITE):
            for path, kind, mode in [(folder, stat.S_ISDIR, 0o755)] + [
                    (os.path.join(folder, name), stat.S_ISREG, 0o644) for name in files]:
                status = os.lstat(path)
                if not kind(status.st_mode) or stat.S_IMODE(status.st_mode) != mode:
                    wrong.append((os.path.relpath(path, SITE), oct(status.st_mode)))
        self.assertEqual(wrong, [], "every folder 755 and every file a plain one of 644")
        self.assertIn("plenara.wasm.br", os.listdir(SITE), "the brotli copies are among them")

    def test_the_large_files_have_compressed_copies_of_this_build(self):
        for name in ("plenara.wasm", "plenara.js", "index.html", "page.js", "page.css", "sw.js"):
            path = os.path.join(SITE, name)
            with open(path, "rb") as file:
                original = file.read()
            # (copy, how it is read back)
            for copy, unpack in ((path + ".gz", ["gzip", "-d", "-c"]), (path + ".br", ["brotli", "-d", "-c"])):
                with self.subTest(copy=os.path.basename(copy)):
                    self.assertGreaterEqual(os.path.getmtime(copy), os.path.getmtime(path), "older than its file")
                    self.assertEqual(subprocess.run(unpack + [copy], capture_output=True, check=True).stdout, original)
                    self.assertLess(os.path.getsize(copy), len(original))


if __name__ == "__main__":
    unittest.main()
