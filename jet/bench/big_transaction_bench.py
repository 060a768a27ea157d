#!/usr/bin/env python3
"""One big transaction: N movement inserts in one `pelvora-mdb apply` into an empty shop
file, for each N; prints CPU seconds, time per row and the process's peak memory.

usage: big_transaction_bench.py PELVORA_MDB FOLDER [--sizes 10000,100000,1000000]

The rows are make_shop_files' movements; the input is written to FOLDER first and the file
is made fresh (with the program's own schema) before each run, outside the measure. CPU and
peak memory come from GNU time, for the apply process alone.
"""
import argparse
import importlib.machinery
import importlib.util
import json
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
GNU_TIME = "/usr/bin/time"


def shop_rows():
    """make_shop_files as a module, for its rows and schema."""
    loader = importlib.machinery.SourceFileLoader("make_shop_files",
                                                  os.path.join(HERE, "make_shop_files"))
    spec = importlib.util.spec_from_loader("make_shop_files", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tool")
    parser.add_argument("folder")
    parser.add_argument("--sizes", default="10000,100000,1000000")
    args = parser.parse_args()
    shop = shop_rows()
    os.makedirs(args.folder, exist_ok=True)
    schema = os.path.join(args.folder, "DataStok.schema.json")
    with open(schema, "w", encoding="utf-8") as f:
        f.write(shop.schema_text(False))
    print("| inserts | CPU s | per row | peak memory |")
    print("|---|---|---|---|")
    for n in (int(s) for s in args.sizes.split(",")):
        lines = os.path.join(args.folder, "inserts-%d.jsonl" % n)
        with open(lines, "w", encoding="utf-8") as f:
            for i in range(n):
                f.write('{"insert":"StokHareket","row":%s}\n' %
                        json.dumps(shop.movement_row(i, 1000)))
        path = os.path.join(args.folder, "DataStok.Mdb")
        for leftover in (path, path + "-journal"):
            if os.path.exists(leftover):
                os.remove(leftover)
        subprocess.run([args.tool, "create", path, schema], check=True)
        usage = os.path.join(args.folder, "time.txt")
        with open(lines, "rb") as f:
            subprocess.run([GNU_TIME, "-f", "%U %S %M", "-o", usage, args.tool, "apply", path],
                           stdin=f, stdout=subprocess.DEVNULL, check=True)
        with open(usage) as f:
            user, system, peak_kb = f.read().split()[-3:]
        cpu = float(user) + float(system)
        print("| {:,} | {:.2f} | {:.1f} µs | {:.1f} MB |".format(n, cpu, 1e6 * cpu / n,
                                                                 int(peak_kb) / 1024))
        os.remove(lines)


if __name__ == "__main__":
    main()
