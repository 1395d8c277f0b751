#!/usr/bin/env python3
"""Writes a deterministic CAM-like milling program: N-words, rapid and feed
moves, arcs by I/J and by R, cutter compensation, incremental blocks, comments,
tool changes, block-skip lines. CR LF line ends, as CAM post-processors write.

usage: gen_program.py LINES OUT
"""
import random
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    lines = int(sys.argv[1])
    out = sys.argv[2]
    rnd = random.Random(20261218)
    n = 10
    buf = []
    w = buf.append
    w("%")
    w("O1001 (BENCHMARK PART - POCKET AND CONTOUR)")
    count = 2
    tool = 1
    x = y = 0.0
    z = 5.0

    def coord():
        return round(rnd.uniform(-150, 150), 3)

    while count < lines - 2:
        kind = rnd.random()
        if kind < 0.01:
            tool = tool % 20 + 1
            w(f"N{n} T{tool:02d} M06 (TOOL {tool} - {rnd.choice(['10MM END MILL', 'CENTER DRILL', '6MM DRILL', 'BALL NOSE R3'])})")
            n += 10
            w(f"N{n} G90 G54 G00 X{coord():.3f} Y{coord():.3f} S{rnd.randint(800, 12000)} M03")
            count += 2
        elif kind < 0.03:
            w(f"(ROUGH PASS {count // 100} - DEPTH {rnd.uniform(0.5, 3):.2f})")
            count += 1
        elif kind < 0.035:
            w(f"/N{n} M01")
            count += 1
        elif kind < 0.06:
            x, y = coord(), coord()
            w(f"N{n} G00 X{x:.3f} Y{y:.3f} Z{z:.3f}")
            count += 1
        elif kind < 0.08:
            w(f"N{n} G01 G41 D{tool:02d} X{coord():.3f} Y{coord():.3f} F{rnd.randint(200, 1500)}.")
            count += 1
        elif kind < 0.09:
            w(f"N{n} G91 G01 X{rnd.uniform(-5, 5):.3f} Y{rnd.uniform(-5, 5):.3f}")
            n += 10
            w(f"N{n} G90 G40")
            count += 2
        elif kind < 0.2:
            i, j = round(rnd.uniform(-20, 20), 3), round(rnd.uniform(-20, 20), 3)
            w(f"N{n} G0{rnd.choice([2, 3])} X{coord():.3f} Y{coord():.3f} I{i:.3f} J{j:.3f}")
            count += 1
        elif kind < 0.25:
            w(f"N{n} G03 X{coord():.3f} Y{coord():.3f} R{rnd.uniform(1, 40):.3f} F{rnd.randint(200, 900)}.")
            count += 1
        elif kind < 0.3:
            z = round(rnd.uniform(-10, 5), 3)
            w(f"N{n} G01 Z{z:.3f} F{rnd.randint(50, 300)}.")
            count += 1
        else:
            w(f"N{n} X{coord():.3f} Y{coord():.3f}")
            count += 1
        n += 10
        if n > 99990:
            n = 10
    w(f"N{n} M30")
    w("%")
    with open(out, "wb") as f:
        f.write(("\r\n".join(buf) + "\r\n").encode("latin-1"))


if __name__ == "__main__":
    main()
