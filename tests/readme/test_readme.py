"""The README as a CommonMark renderer shows it (Debian's cmark, as code
hosting sites render it): every heading of the source is a heading there,
and every fenced block ends where its closing fence is, holding the lines
between its fences and no more. A fixture of the fault that once hid
three sections shows that the check finds it. And the package groups its
Requirements list are the ones the scripts install, group by group.

Run by ctest (label unit) with the README in PLENARA_README and the
project's folder in PLENARA_ROOT."""
import json
import os
import re
import shutil
import subprocess
import unittest
import xml.etree.ElementTree as tree

README = os.environ.get("PLENARA_README", "")
CMARK = shutil.which("cmark") or "/usr/bin/cmark"
NODES = "{http://commonmark.org/xml/1.0}"
FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})(.*)$")
HEADING = re.compile(r"^ {0,3}(#{1,6})[ \t]+(.*?)(?:[ \t]+#+)?[ \t]*$")

# The README's fault in small: a closing fence with text on its line, which
# a renderer takes for no fence, so that what follows is code.
BROKEN = """# Title

```sh
plenara
``` Resize it as you like.

## Keys

Some words.
"""


def blocks_as_written(text):
    """What the writer meant: the headings outside fences as [(level,
    text)], the fenced blocks as [(first line, their lines)], and every
    closing fence that carries text as [(line, the text)]."""
    headings, blocks, crowded = [], [], []
    fence, start, inside = None, 0, []
    for number, line in enumerate(text.splitlines(), 1):
        opened = FENCE.match(line)
        if fence is None:
            if opened and not (opened.group(1)[0] == "`" and "`" in opened.group(2)):
                fence, start, inside = opened.group(1), number, []
            elif HEADING.match(line):
                level, words = HEADING.match(line).groups()
                headings.append((len(level), words.replace("`", "")))
        elif opened and opened.group(1)[0] == fence[0] and len(opened.group(1)) >= len(fence):
            if opened.group(2).strip():
                crowded.append((number, line))
            blocks.append((start, inside))
            fence = None
        else:
            inside.append(line)
    if fence is not None:
        blocks.append((start, None))  # never closed
    return headings, blocks, crowded


def rendered(text):
    """The headings and the code blocks of `text` as cmark renders it:
    [(level, text)] and [their lines]."""
    run = subprocess.run([CMARK, "--to", "xml"], input=text, capture_output=True, text=True, check=True)
    document = tree.fromstring(run.stdout)
    words = (NODES + "text", NODES + "code")
    headings = [(int(node.get("level")), "".join(part.text or "" for part in node.iter() if part.tag in words))
                for node in document.iter(NODES + "heading")]
    blocks = [(node.text or "").splitlines() for node in document.iter(NODES + "code_block")]
    return headings, blocks


def faults(text):
    """Where `text` as rendered differs from `text` as written, in words."""
    written_headings, written_blocks, crowded = blocks_as_written(text)
    shown_headings, shown_blocks = rendered(text)
    said = ["the fence at line %d carries text, so it does not close its block: %s" % fault for fault in crowded]
    said += ["the fence opened at line %d is never closed" % start for start, lines in written_blocks if lines is None]
    said += ["the heading %s %s is not a heading when rendered" % ("#" * level, words)
             for level, words in written_headings if (level, words) not in shown_headings]
    if shown_headings != written_headings:
        said.append("the headings rendered, %s, are not those written, %s" % (shown_headings, written_headings))
    if shown_blocks != [lines for _, lines in written_blocks]:
        said.append("the code blocks rendered are not the fenced blocks written: %d rendered, %d written"
                    % (len(shown_blocks), len(written_blocks)))
    return said


class RenderedReadmeTest(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.assertTrue(os.access(CMARK, os.X_OK), "no cmark (Debian's package cmark; scripts/test installs it)")

    def test_every_heading_and_fence_of_the_readme_renders_as_written(self):
        with open(README, encoding="utf-8") as file:
            text = file.read()
        headings, blocks, _ = blocks_as_written(text)
        self.assertGreater(len(headings), 5, "headings found in " + README)
        self.assertGreater(len(blocks), 3, "fenced blocks found in " + README)
        self.assertEqual(faults(text), [])

    def test_a_closing_fence_with_text_on_its_line_is_found(self):
        said = faults(BROKEN)
        self.assertIn("the fence at line 5 carries text, so it does not close its block: ``` Resize it as you like.",
                      said)
        self.assertIn("the heading ## Keys is not a heading when rendered", said)
        self.assertEqual(faults(BROKEN.replace("``` Resize", "```\nResize")), [])


ROOT = os.environ.get("PLENARA_ROOT", "")
# Each group of scripts/lib/common.sh by the words the README gives it.
GROUPS = {"BUILD_PACKAGES": "building", "RUN_PACKAGES": "running", "TEST_PACKAGES": "testing",
          "PACKAGE_PACKAGES": "packaging", "BENCH_PACKAGES": "benchmarks", "WEB_PACKAGES": "the web page",
          "WEB_TEST_PACKAGES": "the web page's tests", "WINDOWS_PACKAGES": "the Windows build",
          "WINDOWS_TEST_PACKAGES": "the Windows build's tests"}
NPM_GROUP = "from npm, for the web page's tests"


def scripts_groups():
    """Every group of Debian packages the scripts know: {NAME: [package]}."""
    listing = subprocess.run(["/bin/bash", "-c", 'source "$0/scripts/lib/common.sh" >/dev/null && '
                              'for group in $(compgen -A variable | grep "_PACKAGES$"); do '
                              'declare -n packages="$group"; echo "$group ${packages[*]}"; done', ROOT],
                             env={"PATH": "/usr/bin:/bin"}, capture_output=True, text=True, check=True).stdout
    return {line.split()[0]: line.split()[1:] for line in listing.splitlines()}


def npm_packages():
    with open(os.path.join(ROOT, "tests", "web", "package.json"), encoding="utf-8") as file:
        return ["%s@%s" % item for item in json.load(file)["dependencies"].items()]


def readme_groups(text):
    """The groups of the README's Requirements: {words: [package]}, from
    its list of lists, each group a line of its own (with its run-on
    lines), its packages in backquotes."""
    section = text[text.index("\n## Requirements\n"):]
    section = section[:section.index("\n## ", 1)]
    groups, words = {}, None
    for line in section.splitlines():
        if line.startswith("  - "):
            words, _, line = line[4:].partition(":")
            groups[words] = []
        elif not line.startswith("    "):
            words = None
        if words is not None:
            groups[words] += re.findall(r"`([^`]+)`", line)
    return groups


class PackageGroupsTest(unittest.TestCase):
    maxDiff = None

    def test_the_requirements_list_each_group_the_scripts_install_with_its_packages(self):
        groups = scripts_groups()
        self.assertEqual(sorted(set(groups) - set(GROUPS)), [],
                         "groups of scripts/lib/common.sh that the README (and this test's GROUPS) do not name")
        with open(README, encoding="utf-8") as file:
            listed = readme_groups(file.read())
        expected = {words: groups[name] for name, words in GROUPS.items()}
        expected[NPM_GROUP] = npm_packages()
        self.assertEqual(listed, expected, "README.md's Requirements should list these groups")

    def test_the_groups_are_read_from_the_list_of_lists_alone(self):
        text = "\n## Requirements\n\n- Debian:\n  - running: `libgl1-mesa-dri`,\n    `x11-utils`;\n" \
               "- OpenGL `not-a-package`.\n\n## Next\n"
        self.assertEqual(readme_groups(text), {"running": ["libgl1-mesa-dri", "x11-utils"]})
        self.assertNotEqual(readme_groups(text)["running"], scripts_groups()["RUN_PACKAGES"])


if __name__ == "__main__":
    unittest.main()
