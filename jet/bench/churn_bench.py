#!/usr/bin/env python3
"""A year's churn of a shop's stock file, and what `pelvora-mdb compact` gives back.

usage: churn_bench.py PELVORA_MDB JET_CHURN_BENCHMARK SHOP_FILE [--work FOLDER]
                      [--inserts 100000] [--deletes 30000] [--edits 30000]

SHOP_FILE (e.g. the plain file of make_shop_files) is copied into FOLDER (a temporary one by
default) and never written. On the copy, jet_churn_benchmark inserts --inserts movements (a
thousand per transaction), deletes --deletes and edits --edits others with longer texts,
spread over the table. The churned file is exported, compacted with `pelvora-mdb compact`,
checked and exported again: both exports must be equal. Prints a Markdown table of the
file's size after each step, the time each step took and the compact's peak memory
(/usr/bin/time).
"""
import argparse
import filecmp
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time


def mb(size):
    return f"{size / 1e6:.1f} MB"


def export(tool, path, table, out):
    with open(out, "wb") as f:
        subprocess.run([tool, "export", path, table], stdout=f, check=True)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("tool")
    p.add_argument("churn")
    p.add_argument("shop_file")
    p.add_argument("--work")
    p.add_argument("--inserts", type=int, default=100000)
    p.add_argument("--deletes", type=int, default=30000)
    p.add_argument("--edits", type=int, default=30000)
    a = p.parse_args()
    work = a.work or tempfile.mkdtemp(prefix="churn-")
    os.makedirs(work, exist_ok=True)
    path = os.path.join(work, "DataStok.Mdb")
    shutil.copyfile(a.shop_file, path)

    run = subprocess.run([a.churn, path, str(a.inserts), str(a.deletes), str(a.edits)],
                         stdout=subprocess.PIPE, check=True, text=True)
    sizes = json.loads(run.stdout)
    before_export = os.path.join(work, "before.json")
    after_export = os.path.join(work, "after.json")
    export(a.tool, path, "StokHareket", before_export)
    started = time.monotonic()
    timed = subprocess.run(["/usr/bin/time", "-f", "%M", a.tool, "compact", path], check=True,
                           stderr=subprocess.PIPE, text=True)
    compact_seconds = time.monotonic() - started
    compact_peak_kb = int(timed.stderr.strip().splitlines()[-1])
    compacted = os.path.getsize(path)
    subprocess.run([a.tool, "check", path], check=True)
    export(a.tool, path, "StokHareket", after_export)
    same = filecmp.cmp(before_export, after_export, shallow=False)

    print(f"{a.inserts:,} movements inserted, {a.deletes:,} deleted, {a.edits:,} edited "
          f"with longer texts, on a copy of {a.shop_file}\n")
    print("| file | size | step took |")
    print("|---|---:|---:|")
    print(f"| before the churn | {mb(sizes['before'])} | |")
    print(f"| after the inserts | {mb(sizes['afterInserts'])} | {sizes['insertSeconds']:.0f} s |")
    print(f"| after the deletes and edits | {mb(sizes['afterChurn'])} | "
          f"{sizes['deleteSeconds'] + sizes['editSeconds']:.0f} s |")
    print(f"| after `pelvora-mdb compact` | {mb(compacted)} | {compact_seconds:.0f} s, "
          f"peak {compact_peak_kb / 1024:.0f} MB |")
    print(f"\nexport of StokHareket before and after compact "
          f"{'identical' if same else 'DIFFERENT'}; check passed")
    if not a.work:
        shutil.rmtree(work)
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
