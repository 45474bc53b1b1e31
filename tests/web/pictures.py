"""Pictures of the page's canvas, and the measures the window tests take of
the desktop's (tests/window/picture_measures.cpp), for Python: hues told
apart, the solid recognised by its colours, flat shading told from smooth.
A picture is png_pixels's: (width, height, rows of (r, g, b)), top first."""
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


# The hues of the palette with their smallest channel taken away, scaled to
# a largest channel of 1.
HUES = {"red": (1.0, 0.0, 0.0), "green": (0.0, 1.0, 0.25), "blue": (0.0, 0.0, 1.0),
        "cyan": (0.0, 0.6, 1.0), "yellow": (1.0, 1.0, 0.0), "magenta": (1.0, 0.0, 0.75)}


def hue(pixel):
    top, bottom = max(pixel), min(pixel)
    if top < 8:
        return "black"
    chroma = top - bottom
    if chroma < 12 or chroma * 5 < top:
        return "light grey" if top > 100 else "dark grey"
    r, g, b = ((c - bottom) / chroma for c in pixel)
    return min(HUES, key=lambda name: (r - HUES[name][0]) ** 2 + (g - HUES[name][1]) ** 2 +
               (b - HUES[name][2]) ** 2)


def census(picture):
    counts = {}
    for _, _, pixel in lit_pixels(picture):
        name = hue(pixel)
        counts[name] = counts.get(name, 0) + 1
    return counts


def chromatic_pixels(picture, tolerance=2):
    return sum(1 for _, _, (r, g, b) in lit_pixels(picture)
               if abs(r - g) > tolerance or abs(g - b) > tolerance or abs(r - b) > tolerance)


def recognise_solid(censuses, area):
    """Which of the five solids a run of pictures shows, 1 to 5, or 0, by the
    desktop tests' signs (picture_measures.h): the tetrahedron shows no cyan,
    yellow or magenta; the octahedron and the icosahedron have a grey face;
    the cube shows at most three colours and the octahedron four outside
    the puffed-up phase. `area` is the canvas's, which sets how many pixels
    make a face."""
    face = 150 * area / (640 * 480)
    warm, grey, colours = False, False, []
    for counts in censuses:
        if sum(counts.values()) < 500 * area / (640 * 480):
            continue
        warm = warm or any(counts.get(name, 0) >= face for name in ("cyan", "yellow", "magenta"))
        grey = grey or counts.get("dark grey", 0) >= face
        colours.append(sum(1 for name in HUES if counts.get(name, 0) >= face))
    if len(colours) < 4:
        return 0
    if not warm:
        return 1
    few = sorted(colours)[3]
    if grey:
        return 3 if few <= 4 else 5
    return 2 if few <= 3 else 4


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
