"""The site as the build's options make it: the page links the project's
home page only where the build is given one (PLENARA_HOMEPAGE), and the
build refuses one that is no http or https address. The site of the tests
is one of the two cases; for the other, the page alone is built anew in a
folder of its own. No browser is needed.

Run by ctest (label web) with the site in PLENARA_SITE, its build folder
in PLENARA_WEB_BUILD and the source in PLENARA_SOURCE."""
import html.parser
import os
import re
import shutil
import subprocess
import tempfile
import unittest

SITE = os.environ.get("PLENARA_SITE", "")
BUILD = os.environ.get("PLENARA_WEB_BUILD", "")
SOURCE = os.environ.get("PLENARA_SOURCE", "")
# An address with a query, whose & the page must write as &amp;.
SOME_HOMEPAGE = "https://example.org/plenara/?from=page&lang=en"


class Footer(html.parser.HTMLParser):
    """The footer's words, and its links as [(address, words)]."""

    def __init__(self):
        super().__init__()
        self.inside, self.words, self.links, self.link = False, "", [], None

    def handle_starttag(self, tag, attributes):
        if tag == "footer":
            self.inside = True
        elif tag == "a" and self.inside:
            self.link = [dict(attributes)["href"], ""]

    def handle_endtag(self, tag):
        if tag == "footer":
            self.inside = False
        elif tag == "a" and self.link is not None:
            self.links.append(tuple(self.link))
            self.link = None

    def handle_data(self, data):
        if self.inside:
            self.words += data
            if self.link is not None:
                self.link[1] += data


def footer_of(page):
    footer = Footer()
    footer.feed(page)
    return " ".join(footer.words.split()), footer.links


def cached(name):
    """The value of NAME in the tests' own build's cache."""
    with open(os.path.join(BUILD, "CMakeCache.txt"), encoding="utf-8") as file:
        found = re.search(r"^%s:[A-Z]+=(.*)$" % name, file.read(), re.MULTILINE)
    return found.group(1) if found else ""


def configure(folder, homepage):
    """Configures the web build in `folder` with PLENARA_HOMEPAGE `homepage`."""
    return subprocess.run(
        [cached("CMAKE_COMMAND"), "-S", SOURCE, "-B", folder, "-G", "Ninja",
         "-DCMAKE_TOOLCHAIN_FILE=" + cached("CMAKE_TOOLCHAIN_FILE"), "-DCMAKE_BUILD_TYPE=Release",
         "-DPLENARA_BUILD_WEB_TESTS=OFF", "-DPLENARA_HOMEPAGE=" + homepage],
        env=dict(os.environ, NODE_PATH="/usr/share/nodejs"), capture_output=True, text=True, timeout=600)


class HomePageTest(unittest.TestCase):
    def expect_footer(self, page, homepage):
        words, links = footer_of(page)
        version = re.search(r'<span id="version">([^<]*)</span>', page).group(1)
        if homepage:
            self.assertEqual(words, "Plenara %s · the project · MIT licence, font DejaVu Sans" % version)
            self.assertEqual(links, [(homepage, "the project"), ("fonts/LICENSE.txt", "DejaVu Sans")])
        else:
            self.assertEqual(words, "Plenara %s · MIT licence, font DejaVu Sans" % version)
            self.assertEqual(links, [("fonts/LICENSE.txt", "DejaVu Sans")])

    def test_the_page_links_a_home_page_only_where_the_build_is_given_one(self):
        given = cached("PLENARA_HOMEPAGE")
        with open(os.path.join(SITE, "index.html"), encoding="utf-8") as file:
            with self.subTest(homepage=given):
                self.expect_footer(file.read(), given)
        other = "" if given else SOME_HOMEPAGE
        folder = tempfile.mkdtemp(prefix="plenara-homepage-")
        self.addCleanup(shutil.rmtree, folder)
        with self.subTest(homepage=other):
            configured = configure(folder, other)
            self.assertEqual(configured.returncode, 0, configured.stderr)
            built = subprocess.run([cached("CMAKE_COMMAND"), "--build", folder, "--target", "site/index.html"],
                                   env=dict(os.environ, NODE_PATH="/usr/share/nodejs"), capture_output=True,
                                   text=True, timeout=900)
            self.assertEqual(built.returncode, 0, built.stdout + built.stderr)
            with open(os.path.join(folder, "site", "index.html"), encoding="utf-8") as file:
                page = file.read()
            self.expect_footer(page, other)
            if other:
                self.assertIn('href="https://example.org/plenara/?from=page&amp;lang=en"', page)

    def test_an_address_that_is_no_web_address_is_refused(self):
        for homepage in ("javascript:alert(1)", 'https://example.org/" onfocus="alert(1)', "example.org"):
            with self.subTest(homepage=homepage):
                folder = tempfile.mkdtemp(prefix="plenara-homepage-")
                self.addCleanup(shutil.rmtree, folder)
                configured = configure(folder, homepage)
                self.assertNotEqual(configured.returncode, 0)
                self.assertIn("PLENARA_HOMEPAGE is '%s': an http:// or https:// address" % homepage,
                              " ".join(configured.stderr.split()))


if __name__ == "__main__":
    unittest.main()
