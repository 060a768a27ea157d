#!/usr/bin/env python3
"""Start-up, memory and stock-tap figures of the program on the shop files.

Makes application folders under a temporary folder (the original files are only read):
  empty: the program beside empty DataCari.Mdb and DataStok.Mdb;
  shop:  the program beside a copy of the shop's DataStok.Mdb and an empty DataCari.Mdb;
  tap:   the shop folder with 190 more movements of the first item, so that it has 200.
Runs the program offscreen with PELVORA_STARTUP_REPORT set, empty and shop alternately, and
prints the median start-up (from `main` to the main window's first paint) and resident
memory of each; then the memory after opening every screen once on the shop files; then,
with the tap benchmark given, a tap on the item with 200 movements beside one with 10; with
--first-open, the first opening of the stock screen and, in a run of its own, of the sale
screen, tapped as soon as the menu shows and tapped once the screens' preparations are done
(with how long those took after the first paint, and the longest a tap waited meanwhile).

usage: startup_bench.py PELVORA PELVORA_MDB SHOP_DATASTOK_MDB [--tap-bench BIN] [--runs N]
                        [--first-open]
"""
import argparse
import importlib.machinery
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCHEMAS = os.path.join(HERE, "..", "..", "jet", "schemas")
SHOP = importlib.machinery.SourceFileLoader(
    "make_shop_files", os.path.join(HERE, "..", "..", "jet", "bench", "make_shop_files")
).load_module()

ITEMS = 100000  # the shop file's default; the generator gives every item 10 movements
TAPPED, OTHER = 0, 1


def create(tool, folder, name):
    subprocess.run([tool, "create", os.path.join(folder, name + ".Mdb"),
                    os.path.join(SCHEMAS, name + ".json")], check=True)


def app_folder(root, name, program, tool, shop):
    folder = os.path.join(root, name)
    os.makedirs(folder)
    shutil.copy(program, folder)  # the program reads the folder it lies in
    create(tool, folder, "DataCari")
    if shop:
        shutil.copyfile(shop, os.path.join(folder, "DataStok.Mdb"))
    else:
        create(tool, folder, "DataStok")
    return folder


def add_own_movements(tool, folder, count):
    """Movements of item TAPPED after the generated ones, dated after them too."""
    rows = []
    for k in range(count):
        row = SHOP.movement_row(ITEMS * (10 + k), ITEMS)  # a multiple of ITEMS names item 0
        row[6] = SHOP.date_text(1000000 + k)
        rows.append('{"insert":"StokHareket","row":%s}\n' % json.dumps(row))
    subprocess.run([tool, "apply", os.path.join(folder, "DataStok.Mdb")],
                   input="".join(rows).encode("utf-8"), stdout=subprocess.DEVNULL, check=True)


def report(folder, mode):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", PELVORA_STARTUP_REPORT=mode)
    out = subprocess.run([os.path.join(folder, "pelvora")], env=env, check=True,
                         capture_output=True, text=True, timeout=600).stdout
    return {k: float(v) for k, v in (line.split() for line in out.splitlines() if line)}


def first_openings(folder, runs):
    for mode in ("open-at-once", "open-at-once-sale", "open-prepared", "open-prepared-sale"):
        figures = [report(folder, mode) for _ in range(runs)]
        for key in sorted(k for k in figures[0] if k.endswith("_ms") and k != "startup_ms"):
            values = [f[key] for f in figures]
            print("%s: %s median %.1f ms (%s)" % (mode, key, statistics.median(values),
                                                 " ".join("%.0f" % v for v in values)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("tool")
    parser.add_argument("shop")
    parser.add_argument("--tap-bench")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--first-open", action="store_true")
    args = parser.parse_args()
    root = tempfile.mkdtemp(prefix="pelvora-startup-")
    try:
        empty = app_folder(root, "empty", args.program, args.tool, None)
        shop = app_folder(root, "shop", args.program, args.tool, args.shop)
        runs = {"empty": [], "shop": []}
        for _ in range(args.runs):
            runs["empty"].append(report(empty, "1"))
            runs["shop"].append(report(shop, "1"))
        for name, figures in runs.items():
            ms = [f["startup_ms"] for f in figures]
            mb = [f["first_paint_rss_mb"] for f in figures]
            print("%s: start-up median %.0f ms (%s), resident %.1f MB" %
                  (name, statistics.median(ms), " ".join("%.0f" % m for m in ms),
                   statistics.median(mb)))
        ratio = (statistics.median(f["startup_ms"] for f in runs["shop"]) /
                 statistics.median(f["startup_ms"] for f in runs["empty"]))
        print("shop / empty start-up: %.2fx" % ratio)
        screens = report(shop, "screens")
        size = sum(os.path.getsize(os.path.join(shop, n)) for n in ("DataCari.Mdb", "DataStok.Mdb"))
        print("shop, every screen opened once: resident %.1f MB; files %.1f MB (%.2fx)" %
              (screens["every_screen_rss_mb"], size / 2**20,
               screens["every_screen_rss_mb"] * 2**20 / size))
        if args.first_open:
            first_openings(shop, args.runs)
        if args.tap_bench:
            add_own_movements(args.tool, shop, 190)
            env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
            subprocess.run([args.tap_bench, shop, SHOP.item_code(TAPPED), SHOP.item_code(OTHER)],
                           env=env, check=True, timeout=900)
    finally:
        shutil.rmtree(root)


if __name__ == "__main__":
    sys.exit(main())
