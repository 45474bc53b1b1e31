#!/usr/bin/env python3
"""Works out, independently of the program, exact float bit patterns of
chosen face vertices and normals, as the face tests expect them. Each float
operation is done in double and rounded once to float, which gives the float
result exactly for +, -, * and /."""
import math
import struct


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def bits(x):
    return '0x%08X' % struct.unpack('<I', struct.pack('<f', x))[0]


def morphed(x, y, d, k):
    """Normal and vertex of face-plane point (x, y)."""
    px_, py_ = f32(x + 0.001), f32(y + 0.001)
    sq = lambda a: f32(a * a)
    add = lambda a, b: f32(a + b)
    sub = lambda a, b: f32(a - b)
    mul = lambda a, b: f32(a * b)
    a = sub(1.0, mul(add(sq(x), sq(y)), k))
    ax = sub(1.0, mul(add(sq(px_), sq(y)), k))
    ay = sub(1.0, mul(add(sq(x), sq(py_)), k))
    p = (mul(a, x), mul(a, y), mul(a, d))
    u = (sub(mul(ax, px_), p[0]), sub(mul(ax, y), p[1]), sub(mul(ax, d), p[2]))
    v = (sub(mul(ay, x), p[0]), sub(mul(ay, py_), p[1]), sub(mul(ay, d), p[2]))
    n = (sub(mul(u[1], v[2]), mul(u[2], v[1])),
         sub(mul(u[2], v[0]), mul(u[0], v[2])),
         sub(mul(u[0], v[1]), mul(u[1], v[0])))
    return n, p


def show(label, n, p):
    print(label, 'normal', ' '.join(bits(c) for c in n), 'vertex', ' '.join(bits(c) for c in p))


def triangle(label, edge, apex, dist, r2, n, bulge, points):
    stepY = f32((-1.7320508075688772 / float(2 * n)) * edge)
    right = f32((0.5 / n) * edge)
    left = f32((-0.5 / n) * edge)
    k = f32(bulge / r2)
    for a, b in points:
        x = f32(f32(a * right) + f32(b * left))
        y = f32(f32(apex + f32(a * stepY)) + f32(b * stepY))
        show('%s (%d,%d)' % (label, a, b), *morphed(x, y, dist, k))


def cube(n, bulge, points):
    k = f32(bulge / 2.0000000000000004)
    line = lambda i: f32(f32(2.0 * f32(float(i) / float(n))) + -1.0)
    for i, j, upper in points:
        y0 = line(i)
        y = f32(y0 + (1.0 / n) * 2.0) if upper else y0
        show('cube row %d column %d %s' % (i, j, 'y1' if upper else 'y0'), *morphed(line(j), y, 1.0, k))


def dodecahedron(n, bulge, points):
    dist = f32((math.sqrt(0.7236067977499789) * 2.618033988749895) * 0.5)
    k = f32(bulge / 0.7236067977499788)
    xs, ys = [], []
    for i in range(6):
        angle = (float(2 * i) * 3.141592653589793) / 5.0 + 0.3141592653589793
        xs.append(f32(((-math.cos(angle)) / n) * 0.8506508083520399))
        ys.append(f32((math.sin(angle) / n) * 0.8506508083520399))
    print('corner table X', ' '.join(bits(x) for x in xs))
    print('corner table Y', ' '.join(bits(y) for y in ys))
    print('faceDistance', bits(dist))
    for j, ring, m in points:
        if m == ring:
            x, y = f32(ring * xs[j + 1]), f32(ring * ys[j + 1])
        else:
            x = f32(f32((ring - m) * xs[j]) + f32(m * xs[j + 1]))
            y = f32(f32((ring - m) * ys[j]) + f32(m * ys[j + 1]))
        show('pentagon sector %d ring %d point %d' % (j, ring, m), *morphed(x, y, dist, k))


two_thirds = f32(2.0 / 3.0)
apex = f32(1.1547005)
triangle('tetrahedron', 2.0, apex, f32(0.4082483), f32(apex * apex), 23, two_thirds,
         [(1, 0), (0, 0), (23, 0), (7, 9)])
triangle('icosahedron', 1.5, f32(0.8660254), f32(1.133642), f32(0.75), 15, f32(-1.3),
         [(5, 5), (15, 0), (3, 11)])
cube(20, f32(0.4), [(10, 10, False), (0, 0, False), (19, 20, True), (3, 7, True)])
dodecahedron(10, f32(2.1), [(0, 10, 0), (4, 10, 10), (2, 7, 3), (0, 1, 0)])
