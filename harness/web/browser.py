"""A page in a real browser, for the tests and the benchmarks: Debian's
Chromium, headless, with WebGL 2 through SwiftShader, driven by
chromedriver through selenium; the page's folder served on 127.0.0.1 at a
free port, as scripts/web serves it (site_server.py). Everything the
browser writes goes into a folder of its own, removed at the end."""
import base64
import os
import shutil
import tempfile
import threading
import time

from selenium import webdriver
from selenium.common.exceptions import TimeoutException, WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.utils import free_port

import png_pixels
import site_server

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
CHROMEDRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"
DRIVER_ATTEMPTS = 5
PORT_TAKEN = "port not available"
# Chromium listens on a socket in its TMPDIR, which is the browser's folder,
# and a socket's path holds at most 107 bytes.
SOCKET_IN_TMPDIR = "/org.chromium.Chromium.XXXXXX/SingletonSocket"
SOCKET_PATH_ROOM = 107


def browser_folder():
    """A new folder for the browser's profile and its temporary files: in
    TMPDIR, or in /tmp where TMPDIR lies too deep for Chromium's socket (it
    would end at once, saying only that it exited)."""
    folder = tempfile.mkdtemp(prefix="plenara-browser-")
    if len(folder) + len(SOCKET_IN_TMPDIR) <= SOCKET_PATH_ROOM:
        return folder
    os.rmdir(folder)
    return tempfile.mkdtemp(prefix="plenara-browser-", dir="/tmp")


class Page:
    """The page at `site`, served and open in a browser window of
    `width` x `height`. `fast_callbacks`: the browser calls the page's
    animation frames as fast as it can, not at the display's 60 Hz;
    `browser_arguments` go to Chromium's command line."""

    def __init__(self, site, width=1100, height=700, fast_callbacks=False, browser_arguments=()):
        self.folder = browser_folder()
        self.server = site_server.SiteServer(site, quiet=True)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.base = "http://127.0.0.1:%d/" % self.server.server_address[1]
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        arguments = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                     "--no-first-run", "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-extensions", "--window-size=%d,%d" % (width, height),
                     "--user-data-dir=" + os.path.join(self.folder, "profile")]
        if fast_callbacks:
            arguments += ["--disable-gpu-vsync", "--disable-frame-rate-limit"]
        arguments += browser_arguments
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            arguments.append("--no-sandbox")  # Chromium will not start as root with its sandbox
        for argument in arguments:
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        environment = dict(os.environ, TMPDIR=self.folder, HOME=self.folder)
        self.driver = None
        try:
            self.driver = self._start_driver(options, environment)
        except Exception:
            self.close()
            raise

    def _start_driver(self, options, environment):
        # chromedriver is told a port that was free a moment before. Another
        # process on the machine (a test beside this one) may take it in
        # between; the driver then ends at once, saying so, and a new port
        # is tried. Any other early end is the error it is.
        output_path = os.path.join(self.folder, "chromedriver-output.txt")
        for attempt in range(1, DRIVER_ATTEMPTS + 1):
            with open(output_path, "wb") as output:
                service = Service(CHROMEDRIVER, port=free_port(), env=environment, log_file=output)
                try:
                    return webdriver.Chrome(service=service, options=options)
                except WebDriverException as error:
                    with open(output_path, "rb") as written:
                        said = written.read().decode(errors="replace")
                    if PORT_TAKEN not in said or attempt == DRIVER_ATTEMPTS:
                        raise WebDriverException("%s\nchromedriver said:\n%s" % (error.msg, said)) from error

    def close(self):
        try:
            if self.driver is not None:
                self.driver.quit()
        finally:
            self.server.shutdown()
            self.server.server_close()
            self._remove_folder()

    def _remove_folder(self):
        # Chromium's helper processes may still write into the profile for a
        # moment after the browser has quit.
        deadline = time.monotonic() + 10.0
        while os.path.exists(self.folder) and time.monotonic() < deadline:
            shutil.rmtree(self.folder, ignore_errors=True)
            if os.path.exists(self.folder):
                time.sleep(0.1)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def load(self, query="", page="index.html"):
        self.driver.get(self.base + page + query)

    def run(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def devtools(self, command, **parameters):
        """A command of Chromium's DevTools protocol, with its answer."""
        return self.driver.execute_cdp_cmd(command, parameters)

    def wait_for(self, condition, seconds=120.0, step=0.05):
        deadline = time.monotonic() + seconds
        while True:
            try:
                value = condition()
            except TimeoutException:
                # The page is busy (a scripted run draws all its frames in
                # one go): not yet, however long that takes on this machine.
                value = None
            if value or time.monotonic() >= deadline:
                return value
            time.sleep(step)

    def frames_drawn(self):
        # -1 until the program runs: before, its functions are there but the
        # WebAssembly behind them is not.
        return self.run("return typeof plenara === 'object' && plenara.calledRun ? "
                        "plenara._plenaraFramesDrawn() : -1")

    def ended(self):
        """The program's exit status, or None while it runs."""
        status = self.run("return document.body.dataset.ended")
        return None if status is None else int(status)

    def console(self):
        return self.driver.get_log("browser")

    def canvas_png(self):
        """The canvas as the page shows it, a PNG file's bytes."""
        return base64.b64decode(self.driver.find_element("id", "canvas").screenshot_as_base64)

    def canvas_picture(self):
        return png_pixels.read_png(self.canvas_png())

    def canvas_size(self):
        return self.run("const c = document.getElementById('canvas'); return [c.width, c.height, "
                        "c.clientWidth, c.clientHeight, window.devicePixelRatio];")

    def kept_frames(self):
        """The frames a scripted run kept, by number."""
        kept = self.run("return plenara.keptFrames || {};")
        return {int(frame): png_pixels.from_rgb(value["width"], value["height"], base64.b64decode(value["rgb"]))
                for frame, value in kept.items()}
