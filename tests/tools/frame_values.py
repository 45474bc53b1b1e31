#!/usr/bin/env python3
"""Works out, independently of the program, the exact float values of the
frame transform and the bulge for chosen frames, as the frame tests expect
them. Python floats are doubles; f32 rounds a double to the nearest float,
which for one +, -, * or / of two floats gives the float result exactly."""
import math
import struct
import sys


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def bits(x):
    return '0x%08X' % struct.unpack('<I', struct.pack('<f', x))[0]


def frame(t, width, height, amplitude):
    return {
        'clock': t,
        'scaleX': f32((height * 0.3) / width),
        'driftX': f32(((width * 2.5) / height) * math.sin(t * 1.11)),
        'driftY': f32(math.cos((t * 1.25) * 1.11) * 2.5),
        'angleX': f32(t * f32(100.0)),
        'angleY': f32(t * f32(95.0)),
        'angleZ': f32(t * f32(90.0)),
        'bulge': f32(((math.sin(t) + 1.0 / 3.0) * 0.8) * f32(amplitude)),
    }


def main():
    wanted = [int(a) for a in sys.argv[1:]] or [0, 1, 100, 10000]
    t = 0.0
    for index in range(max(wanted) + 1):
        if index in wanted:
            values = frame(t, 640, 480, 2.5)
            print(index, ' '.join('%s=%s' % (k, bits(v)) for k, v in values.items()),
                  'clockAfter=%s' % bits(f32(t + 0.05)))
        t = f32(t + 0.05)


if __name__ == '__main__':
    main()
