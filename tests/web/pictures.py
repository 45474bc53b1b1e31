"""Pictures of the page's canvas, and the measures the window tests take of
the desktop's (tests/window/picture_measures.cpp): the solid recognised by
the window tests' own recogniser, and, for Python, the lit pixels and flat
shading told from smooth. A picture is png_pixels's: (width, height, rows
of (r, g, b)), top first."""
import os
import shutil
import subprocess
import tempfile


def recognise_solid(pngs):
    """Which solid of the program's table PNG pictures show, from 1, or 0,
    and what each picture held, in words: the window tests' recogniser,
    the program PLENARA_RECOGNISER of the desktop build. The pictures
    should span a few seconds."""
    folder = tempfile.mkdtemp(prefix="plenara-pictures-")
    try:
        paths = []
        for number, png in enumerate(pngs):
            paths.append(os.path.join(folder, "%02d.png" % number))
            with open(paths[-1], "wb") as file:
                file.write(png)
        said = subprocess.run([os.environ["PLENARA_RECOGNISER"]] + paths, capture_output=True, text=True,
                              check=True).stdout
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    solid, _, seen = said.partition("\n")
    return int(solid), seen


def is_lit(pixel):
    return max(pixel) >= 8


def lit_box(picture):
    """(left, top, right, bottom) of the lit pixels, or None."""
    _, _, rows = picture
    box = None
    for y, row in enumerate(rows):
        xs = [x for x, pixel in enumerate(row) if is_lit(pixel)]
        if xs:
            box = (min(xs), y, max(xs), y) if box is None else (
                min(box[0], xs[0]), box[1], max(box[2], xs[-1]), y)
    return box


def lit_pixels(picture):
    """The lit pixels, by place."""
    _, _, rows = picture
    return [(x, y, pixel) for y, row in enumerate(rows) for x, pixel in enumerate(row) if is_lit(pixel)]


def chromatic_pixels(picture, tolerance=2):
    return sum(1 for _, _, (r, g, b) in lit_pixels(picture)
               if abs(r - g) > tolerance or abs(g - b) > tolerance or abs(r - b) > tolerance)


def flat_share(picture):
    """Where the colour changes across a few pixels, the share of steps
    between neighbours that are none: high under flat shading (0.4 to 0.7),
    low under smooth (below 0.1)."""
    box = lit_box(picture)
    if box is None:
        return 0.0
    left, top, right, bottom = box
    _, _, rows = picture
    steps = zeros = 0
    for row in rows[top:bottom + 1]:
        for x in range(left, right - 4):
            window = row[x:x + 6]
            if not all(is_lit(pixel) for pixel in window):
                continue
            changes = [max(abs(a - b) for a, b in zip(window[k], window[k + 1])) for k in range(5)]
            if 8 <= sum(changes) <= 40:
                steps += 5
                zeros += changes.count(0)
    return zeros / steps if steps else 0.0
