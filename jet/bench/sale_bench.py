#!/usr/bin/env python3
"""A sale's cost against the size of the movement table, engine beside SQLite, in one run.

usage: sale_bench.py PELVORA_MDB JET_SALE_BENCHMARK FOLDER [--sizes 1000,100000,1000000]
                     [--items 100000] [--sales 200] [--rounds 5] [--plot FILE.svg]
                     [--indexed]

For each size, FOLDER/m<size>/plain/DataStok.Mdb is made by make_shop_files (kept for the
next run) with --items items and that many movements; a stock file with one item and no
movement is the empty-file case. On a copy of each, jet_sale_benchmark runs --sales sales
(one movement inserted, one item edited, one durable transaction each) with the engine, then
the same sales with SQLite holding the same rows (journal_mode=DELETE, synchronous=FULL),
each in its own process so that its peak memory is its own. This is done --rounds times,
the engine and SQLite taking turns, and each figure is the median of its rounds (the
highest peak), as one run on a shared machine varies by more than the costs differ. Prints
a Markdown table of CPU and wall time per sale and peak memory, and draws the CPU cost
against the table size as an SVG (--plot). With --indexed, the same sales also run on
FOLDER/m<size>/indexed/DataStok.Mdb (the shop sample's indexes), and a second table sets
their cost beside the plain file's.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def shop_file(tool, folder, items, movements, kind="plain"):
    path = os.path.join(folder, kind, "DataStok.Mdb")
    if not os.path.exists(path):
        subprocess.run([sys.executable, os.path.join(HERE, "make_shop_files"), tool, folder,
                        "--%s-only" % kind, "--items", str(items), "--movements", str(movements)],
                       check=True, stdout=subprocess.DEVNULL)
    return path


def run(cmd):
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout.split()
    return {k: float(v) for k, v in (f.split("=") for f in out[1:])}


def measure_once(bench, source, sales):
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "DataStok.Mdb")
        shutil.copyfile(source, copy)
        engine = run([bench, "engine", copy, str(sales)])
        sqlite = run([bench, "sqlite", source, os.path.join(tmp, "sale.sqlite"), str(sales)])
    return engine, sqlite


def median_of(runs):
    """Each time figure's median over the runs, and the highest peak."""
    out = {}
    for key in ("cpu_ms", "wall_ms"):
        out[key] = statistics.median(r[key] for r in runs)
    out["peak_kb"] = max(r["peak_kb"] for r in runs)
    return out


def measure(bench, source, sales, rounds):
    results = [measure_once(bench, source, sales) for _ in range(rounds)]
    return median_of([e for e, _ in results]), median_of([s for _, s in results])


def plot(points, path):
    """Lines of CPU ms per sale against movements (log scale), as a small SVG."""
    import math
    w, h, left, bottom, top, right = 640, 360, 60, 40, 20, 130
    xs = [math.log10(max(p[0], 1)) for p in points]
    ymax = max(max(p[1], p[2]) for p in points) * 1.15
    x0, x1 = min(xs), max(xs) if max(xs) > min(xs) else min(xs) + 1

    def px(x):
        return left + (x - x0) / (x1 - x0) * (w - left - right)

    def py(y):
        return h - bottom - y / ymax * (h - bottom - top)

    svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
           'font-family="sans-serif" font-size="12">' % (w, h),
           '<rect width="100%" height="100%" fill="white"/>',
           '<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="black"/>' %
           (left, h - bottom, w - right, h - bottom),
           '<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="black"/>' % (left, top, left, h - bottom),
           '<text x="%d" y="%d" text-anchor="middle">movements in the table (log)</text>' %
           ((left + w - right) // 2, h - 5),
           '<text x="12" y="%d" transform="rotate(-90 12 %d)" text-anchor="middle">'
           'CPU ms per sale</text>' % ((top + h - bottom) // 2, (top + h - bottom) // 2)]
    for x, p in zip(xs, points):
        svg.append('<text x="%.1f" y="%d" text-anchor="middle">%s</text>' %
                   (px(x), h - bottom + 15, "{:,}".format(p[0])))
    for k in range(5):
        y = ymax * k / 4
        svg.append('<text x="%d" y="%.1f" text-anchor="end">%.2f</text>' % (left - 5, py(y) + 4, y))
    for col, name, colour in ((1, "Pelvora engine", "#c0392b"), (2, "SQLite", "#2471a3")):
        line = " ".join("%.1f,%.1f" % (px(x), py(p[col])) for x, p in zip(xs, points))
        svg.append('<polyline fill="none" stroke="%s" stroke-width="2" points="%s"/>' %
                   (colour, line))
        for x, p in zip(xs, points):
            svg.append('<circle cx="%.1f" cy="%.1f" r="3" fill="%s"/>' % (px(x), py(p[col]), colour))
        svg.append('<text x="%d" y="%d" fill="%s">%s</text>' %
                   (w - right + 10, top + 20 * col, colour, name))
    svg.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(svg) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tool")
    parser.add_argument("bench")
    parser.add_argument("folder")
    parser.add_argument("--sizes", default="1000,100000,1000000")
    parser.add_argument("--items", type=int, default=100000)
    parser.add_argument("--sales", type=int, default=200)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--plot")
    parser.add_argument("--indexed", action="store_true")
    args = parser.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]

    rows = [("empty file (1 item)", 0, shop_file(args.tool, os.path.join(args.folder, "empty"),
                                                  1, 0))]
    for m in sizes:
        rows.append(("{:,}".format(m), m,
                     shop_file(args.tool, os.path.join(args.folder, "m%d" % m), args.items, m)))
    print("%d sales a round, median of %d rounds, %s items beside the movements\n" %
          (args.sales, args.rounds, "{:,}".format(args.items)))
    print("| movements | engine CPU ms | SQLite CPU ms | CPU ratio | engine wall ms | "
          "SQLite wall ms | engine peak MB | SQLite peak MB |")
    print("|---|---|---|---|---|---|---|---|")
    points = []
    plain = []
    for label, m, path in rows:
        e, s = measure(args.bench, path, args.sales, args.rounds)
        plain.append(e)
        print("| %s | %.2f | %.2f | %.2fx | %.1f | %.1f | %.1f | %.1f |" %
              (label, e["cpu_ms"], s["cpu_ms"], e["cpu_ms"] / max(s["cpu_ms"], 1e-6),
               e["wall_ms"], s["wall_ms"], e["peak_kb"] / 1024, s["peak_kb"] / 1024))
        if m:
            points.append((m, e["cpu_ms"], s["cpu_ms"]))
    if len(points) > 1:
        print("\nengine CPU per sale at %s movements: %.2fx that at %s" %
              ("{:,}".format(points[-1][0]), points[-1][1] / max(points[0][1], 1e-6),
               "{:,}".format(points[0][0])))
    if args.plot and points:
        plot(points, args.plot)
    if args.indexed:
        indexed_table(args, rows, plain)


def indexed_table(args, rows, plain):
    """The same sales on the files with indexes, beside the plain file's figures above."""
    print("\n| movements | plain CPU ms | indexed CPU ms | ratio | plain wall ms | "
          "indexed wall ms | plain peak MB | indexed peak MB |")
    print("|---|---|---|---|---|---|---|---|")
    for (label, m, _), p in zip(rows, plain):
        folder = os.path.join(args.folder, "m%d" % m if m else "empty")
        path = shop_file(args.tool, folder, args.items if m else 1, m, "indexed")
        e, _ = measure(args.bench, path, args.sales, args.rounds)
        print("| %s | %.2f | %.2f | %.2fx | %.1f | %.1f | %.1f | %.1f |" %
              (label, p["cpu_ms"], e["cpu_ms"], e["cpu_ms"] / max(p["cpu_ms"], 1e-6),
               p["wall_ms"], e["wall_ms"], p["peak_kb"] / 1024, e["peak_kb"] / 1024))


if __name__ == "__main__":
    main()
