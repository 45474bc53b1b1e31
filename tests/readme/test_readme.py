"""The README as a CommonMark renderer shows it (Debian's cmark, as code
hosting sites render it): every heading of the source is a heading there,
and every fenced block ends where its closing fence is, holding the lines
between its fences and no more. A fixture of the fault that once hid
three sections shows that the check finds it.

Run by ctest (label unit) with the README in PLENARA_README."""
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


if __name__ == "__main__":
    unittest.main()
