#!/usr/bin/env python3
"""Export throughput: rows per second of pelvora-mdb export beside mdb-export (mdbtools)
and mdb-reader (through the oracle dumper, which prints the same normalized form).

usage: export_bench.py PELVORA_MDB FILE TABLE [RUNS]

The file is copied to a temporary folder first. Each reader runs RUNS times (default 5);
the best wall-clock and the best CPU time count, start-up of the process included. mdb-reader is used
when MDB_READER_DIR names a folder holding node_modules/mdb-reader; otherwise skipped.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


GNU_TIME = "/usr/bin/time"


def best_times(cmd, runs):
    """Best wall-clock and best CPU (user + system) seconds, the lowest peak memory in KB
    (None when GNU time is missing), and the output. The peak is measured by GNU time:
    the ru_maxrss that wait4 gives keeps the peak of this Python process, from before the
    reader's exec."""
    best_wall = best_cpu = peak = None
    out = b""
    for _ in range(runs):
        with tempfile.TemporaryFile() as sink, tempfile.NamedTemporaryFile() as mem:
            measured = cmd
            if os.path.exists(GNU_TIME):
                measured = [GNU_TIME, "-f", "%M", "-o", mem.name] + cmd
            start = time.perf_counter()
            p = subprocess.Popen(measured, stdout=sink, stderr=subprocess.DEVNULL)
            _, status, usage = os.wait4(p.pid, 0)
            wall = time.perf_counter() - start
            p.returncode = os.waitstatus_to_exitcode(status)
            if p.returncode != 0:
                raise RuntimeError("%s failed with exit %d" % (cmd[0], p.returncode))
            sink.seek(0)
            out = sink.read()
            kb = mem.read().split()
            if kb:
                peak = int(kb[-1]) if peak is None else min(peak, int(kb[-1]))
        cpu = usage.ru_utime + usage.ru_stime
        best_wall = wall if best_wall is None else min(best_wall, wall)
        best_cpu = cpu if best_cpu is None else min(best_cpu, cpu)
    return best_wall, best_cpu, peak, out


def main():
    tool, source, table = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, os.path.basename(source))
        shutil.copyfile(source, path)
        readers = [("pelvora-mdb", [tool, "export", path, table])]
        if shutil.which("mdb-export"):
            readers.append(("mdb-export", ["mdb-export", path, table]))
        oracle = os.path.join(HERE, "..", "..", "..", "shared", "jet4", "oracle", "dump-mdbreader.mjs")
        shared = os.environ.get("PELVORA_SHARED_DIR")
        if shared:
            oracle = os.path.join(shared, "jet4", "oracle", "dump-mdbreader.mjs")
        mdb_reader = os.environ.get("MDB_READER_DIR", "")
        if mdb_reader and os.path.isdir(os.path.join(mdb_reader, "node_modules", "mdb-reader")):
            readers.append(("mdb-reader", ["node", oracle, path, table]))
        else:
            print("(mdb-reader skipped: set MDB_READER_DIR to a folder with node_modules/mdb-reader)")

        print("%s, table %s, best of %d runs" % (os.path.basename(source), table, runs))
        print("(CPU time counts when the machine is shared; wall time includes waiting)")
        print("%-12s %7s %9s %12s %9s %12s %8s" %
              ("reader", "rows", "wall s", "rows/s wall", "CPU s", "rows/s CPU", "peak MB"))
        for name, cmd in readers:
            wall, cpu, peak, out = best_times(cmd, runs)
            rows = out.count(b"\n")
            if name == "mdb-export":
                rows -= 1  # its header line
            print("%-12s %7d %9.3f %12.0f %9.3f %12.0f %8s" %
                  (name, rows, wall, rows / wall, cpu, rows / max(cpu, 1e-6),
                   "-" if peak is None else "%.1f" % (peak / 1024)))


if __name__ == "__main__":
    main()
