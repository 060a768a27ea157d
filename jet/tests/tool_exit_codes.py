#!/usr/bin/env python3
"""pelvora-mdb's exit codes and streams: 0 success, 1 check found problems, 2 usage or
a file that cannot be opened or read (message on standard error, naming the file).

usage: tool_exit_codes.py PELVORA_MDB SAMPLES_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile


def run(*args):
    p = subprocess.run(list(args), capture_output=True)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


def main():
    tool, samples = sys.argv[1:3]
    failures = []

    def expect(what, got, code, out_has=None, err_has=None):
        rc, out, err = got
        if rc != code:
            failures.append("%s: exit %d, expected %d (%s%s)" % (what, rc, code, out, err))
        if out_has is not None and out_has not in out:
            failures.append("%s: standard output lacks %r: %r" % (what, out_has, out))
        if err_has is not None and err_has not in err:
            failures.append("%s: standard error lacks %r: %r" % (what, err_has, err))

    with tempfile.TemporaryDirectory() as tmp:
        good = os.path.join(tmp, "overflowTestV2000.mdb")
        shutil.copyfile(os.path.join(samples, "overflowTestV2000.mdb"), good)
        expect("no command", run(tool), 2, err_has="usage")
        expect("unknown command", run(tool, "frobnicate", good), 2, err_has="usage")
        expect("missing argument", run(tool, "export", good), 2, err_has="usage")
        missing = os.path.join(tmp, "missing.mdb")
        expect("missing file", run(tool, "tables", missing), 2, err_has=missing)
        expect("unknown table", run(tool, "export", good, "Nope"), 2, err_has="Nope")
        expect("sound file", run(tool, "check", good), 0)
        rc, out, _ = run(tool, "check", good)
        if out:
            failures.append("check of a sound file printed %r" % out)

        # A data page of Table1 turned into an index leaf page: export refuses, check reports.
        damaged = os.path.join(tmp, "damaged.mdb")
        data = bytearray(open(good, "rb").read())
        page = 27  # a data page of Table1, whose definition is on page 24
        assert data[page * 4096] == 1 and data[page * 4096 + 4] == 24
        data[page * 4096] = 4
        open(damaged, "wb").write(data)
        expect("export of a damaged file", run(tool, "export", damaged, "Table1"), 2,
               err_has=damaged + ", page ")
        expect("check of a damaged file", run(tool, "check", damaged), 1, out_has="page ")

        text = os.path.join(tmp, "notes.mdb")
        open(text, "w").write("not a database\n" * 1000)
        expect("check of a text file", run(tool, "check", text), 2, err_has="not an Access database")

    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
