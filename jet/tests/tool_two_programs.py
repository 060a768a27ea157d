#!/usr/bin/env python3
"""Two or more pelvora-mdb processes on one file at once: what one commits, the others
neither lose nor see half of.

usage: tool_two_programs.py PELVORA_MDB SCHEMAS_DIR [SCENARIO...]
"""
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

tool, schemas = sys.argv[1:3]
wanted = set(sys.argv[3:])
failures = []
BUSY = 2


def run(args, stdin=""):
    p = subprocess.run([tool] + args, input=stdin.encode(), capture_output=True)
    return p.returncode, p.stdout.decode(), p.stderr.decode()


def expect(what, condition, detail=""):
    if not condition:
        failures.append(f"{what} {detail}".strip())


def apply_until_done(db, lines):
    """Runs apply, again while another process holds the file; its standard output."""
    batch = "".join(json.dumps(x, ensure_ascii=False) + "\n" for x in lines)
    for _ in range(50):
        code, out, err = run(["apply", db], batch)
        if code == 0:
            return out
        if code != BUSY or "in use by another program" not in err:
            failures.append(f"apply failed: {err.strip()}")
            return out
    failures.append("apply stayed busy")
    return ""


def new_shop(tmp):
    db = os.path.join(tmp, "DataStok.Mdb")
    code, _, err = run(["create", db, os.path.join(schemas, "DataStok.json")])
    expect("create", code == 0, err)
    apply_until_done(db, [{"insert": "DataStok", "row": ["S1", "Çay", 0, 0, 0, 0, 0, None]}])
    return db


def movement_rows(count):
    return [{"insert": "StokHareket", "row": ["Ali", "Çay", n, 1, 1, 1, "2024-03-01T14:30:00",
                                              1, "S1"]} for n in range(count)]


def each_column_counts_up(tmp):
    """Each process raises its own column of one row step by step, each step only from
    the value it stored last: a step that finds another value lost an update. Each batch
    meets the item's table first, then reads a long table, then changes the item."""
    db = new_shop(tmp)
    apply_until_done(db, movement_rows(1500))
    steps = 20
    lost = {}

    def count_up(column):
        lost[column] = 0
        for i in range(1, steps + 1):
            out = apply_until_done(db, [
                {"update": "DataStok", "where": {"StokKod": "yok"}, "set": {column: 0}},
                {"delete": "StokHareket", "where": {"Miktar": -1}},
                {"update": "DataStok", "where": {"StokKod": "S1", column: i - 1},
                 "set": {column: i}}])
            if out != "0 inserted, 1 updated, 0 deleted\n":
                lost[column] += 1
                apply_until_done(db, [{"update": "DataStok", "where": {"StokKod": "S1"},
                                       "set": {column: i}}])

    workers = [threading.Thread(target=count_up, args=(c,)) for c in ("Maliyet", "Fiyat")]
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    expect("counting up: no update lost", sum(lost.values()) == 0, str(lost))
    row = json.loads(run(["export", db, "DataStok"])[1])
    expect("counting up: both columns at the end", row[2:4] == [steps, steps], str(row))


def readers_beside_writers(tmp):
    """check and export (the program's refresh reads the same way) run while two other
    processes commit: each run sees one committed state, a sound file and whole saves
    (each save adds two rows)."""
    db = new_shop(tmp)
    apply_until_done(db, movement_rows(1000))
    stop = time.monotonic() + 3
    runs = {"check": 0, "export": 0}

    def write():
        n = 0
        while time.monotonic() < stop:
            n += 1
            apply_until_done(db, [
                {"insert": "StokHareket", "row": ["Ali", "Çay " + "x" * (n % 50), n, 1, 1, 1,
                                                  "2024-03-01T14:30:00", 1, "S1"]},
                {"insert": "StokHareket", "row": ["Veli", "Çay", n, 1, 1, 1,
                                                  "2024-03-01T14:30:00", 0, "S1"]},
                {"update": "DataStok", "where": {"StokKod": "S1"}, "set": {"Adet": n}},
            ])

    def check():
        while time.monotonic() < stop:
            code, out, err = run(["check", db])
            if code != BUSY:  # a writer may keep it waiting too long; that is no damage
                expect("check beside writers: sound", code == 0, out + err)
                runs["check"] += 1

    def export():
        while time.monotonic() < stop:
            code, out, err = run(["export", db, "StokHareket"])
            if code != BUSY:
                expect("export beside writers: read", code == 0, err)
                expect("export beside writers: whole saves", out.count("\n") % 2 == 0,
                       f"{out.count(chr(10))} rows")
                runs["export"] += 1

    threads = [threading.Thread(target=f) for f in (write, write, check, export)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    expect("readers beside writers: ran", min(runs.values()) > 3, str(runs))
    expect("check after the writers", run(["check", db])[0] == 0)


SCENARIOS = [each_column_counts_up, readers_beside_writers]
for scenario in SCENARIOS:
    if wanted and scenario.__name__ not in wanted:
        continue
    with tempfile.TemporaryDirectory() as tmp:
        started = time.monotonic()
        scenario(tmp)
        print(f"{scenario.__name__}: {time.monotonic() - started:.1f} s")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
