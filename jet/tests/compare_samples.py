#!/usr/bin/env python3
"""Runs pelvora-mdb over one sample database and compares with its reference dumps.

usage: compare_samples.py PELVORA_MDB FILE.mdb EXPECTED_DIR

For every table of schema.json: `export` must equal <table>.jsonl byte for byte, and
`schema` must agree with schema.json on tables, row counts, columns (name, type, size,
precision, scale, flags) and indexes (the reference leaves out primary-key names, and
has none where its reader could not read them). `check` must pass. The file is copied
to a temporary folder first, and must be unchanged afterwards.
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile


def table_file_name(name):
    safe = b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-"
    return "".join(chr(b) if b in safe else "%%%02X" % b for b in name.encode("utf-8"))


def run(tool, *args):
    p = subprocess.run([tool, *args], capture_output=True)
    return p.returncode, p.stdout, p.stderr.decode("utf-8", "replace")


def main():
    tool, source, expected_dir = sys.argv[1:4]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, os.path.basename(source))
        shutil.copyfile(source, path)
        before = hashlib.sha256(open(path, "rb").read()).hexdigest()

        expected = json.load(open(os.path.join(expected_dir, "schema.json"), encoding="utf-8"))
        code, out, err = run(tool, "schema", path)
        if code != 0:
            failures.append("schema exited %d: %s" % (code, err))
            ours = {"file": None, "tables": []}
        else:
            ours = json.loads(out.decode("utf-8"))
        if ours.get("file") != expected["file"]:
            failures.append("schema file %r, expected %r" % (ours.get("file"), expected["file"]))
        ours_tables = [t["name"] for t in ours["tables"]]
        expected_tables = [t["name"] for t in expected["tables"]]
        if ours_tables != expected_tables:
            failures.append("tables %r, expected %r" % (ours_tables, expected_tables))
        code, out, err = run(tool, "tables", path)
        listed = out.decode("utf-8").split("\n")[:-1] if out else []
        if code != 0 or listed != expected_tables:
            failures.append("tables command gave %r (exit %d)" % (listed, code))

        for want, got in zip(expected["tables"], ours["tables"]):
            name = want["name"]
            for key in ("rowCount", "columns"):
                if want[key] != got.get(key):
                    failures.append("%s: %s differ:\n  ours     %s\n  expected %s" %
                                    (name, key, got.get(key), want[key]))
            if "indexes" in want:
                ours_indexes = [dict(i) for i in got.get("indexes", [])]
                for mine, theirs in zip(ours_indexes, want["indexes"]):
                    if "name" not in theirs:
                        mine.pop("name", None)
                if ours_indexes != want["indexes"]:
                    failures.append("%s: indexes differ:\n  ours     %s\n  expected %s" %
                                    (name, ours_indexes, want["indexes"]))

            code, out, err = run(tool, "export", path, name)
            reference = open(os.path.join(expected_dir, table_file_name(name) + ".jsonl"), "rb").read()
            if code != 0:
                failures.append("%s: export exited %d: %s" % (name, code, err))
            elif out != reference:
                ours_lines = out.split(b"\n")
                ref_lines = reference.split(b"\n")
                for i, (a, b) in enumerate(zip(ours_lines, ref_lines)):
                    if a != b:
                        failures.append("%s: export differs at line %d:\n  ours     %s\n  expected %s" %
                                        (name, i + 1, a[:400], b[:400]))
                        break
                else:
                    failures.append("%s: export has %d lines, expected %d" %
                                    (name, len(ours_lines) - 1, len(ref_lines) - 1))

        code, out, err = run(tool, "check", path)
        if code != 0:
            failures.append("check exited %d: %s%s" % (code, out.decode("utf-8", "replace"), err))

        after = hashlib.sha256(open(path, "rb").read()).hexdigest()
        if after != before:
            failures.append("reading changed the file")

    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
