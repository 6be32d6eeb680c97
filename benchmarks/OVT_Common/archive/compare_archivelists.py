#!/usr/bin/env python3
"""bench_archivelists of several builds and the sqlcipher shell, side by side on one machine.

    compare_archivelists.py --bench NAME=PATH [--bench NAME=PATH ...] [--studies N] [--rounds R]

Every round runs each build's bench_archivelists once (each fills its own archive of N studies with
five documents each), then the sqlcipher shell on the archive and the statements that the first
build's lists ran (kept through OVT_BENCH_KEEP). Printed: the machine's load before and after, the
median per figure over the rounds, and each figure's ratio to the first build's. A figure is a case
and, where the case gives several, its row ("first refresh", "after a save"); the figures of builds
before the split into rows go by the names of the figures they measured. Give the build to compare
against first.
"""

import argparse
import collections
import csv
import io
import os
import statistics
import subprocess
import sys
import tempfile

KEY = "benchkey"
SHELL_RUNS = 3

# Figures of earlier builds, by the name of the figure that measures the same.
EARLIER_NAMES = {
    "documentListSearchedAfterChange": "documentListSearched (after a save)",
    "documentSortByPatientAfterChange": "documentSortByPatientAscending (after a save)",
    "crossRestrictedListsAfterChange": "crossRestrictedLists (after a save)",
}


def run_bench(path, studies, keep):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", OVT_BENCH_STUDIES=str(studies),
               ORVANTA_ARCHIVE_KEY=KEY, OVT_BENCH_KEEP=keep)
    out = subprocess.run([path, "-csv"], env=env, capture_output=True, text=True, check=True).stdout
    results = {}
    for row in csv.reader(io.StringIO(out)):
        # "function","tag","metric",value,total,iterations
        if len(row) >= 4 and row[2] == "WalltimeMilliseconds":
            name = row[0].strip('"')
            tag = row[1].strip('"')
            name = EARLIER_NAMES.get(name, f"{name} ({tag})" if tag else name)
            results[name] = float(row[3])
    return results


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def run_shell(keep):
    """The median of SHELL_RUNS runs of every kept statement, in milliseconds."""
    results = {}
    archive = os.path.join(keep, "archive.db")
    for name in sorted(os.listdir(keep)):
        if not name.endswith(".sql"):
            continue
        with open(os.path.join(keep, name)) as f:
            statement = f.read().strip()
        script = (f"PRAGMA key = '{KEY}';\nPRAGMA cache_size = -32768;\n"
                  f"SELECT count(*) FROM documents;\n.timer on\n" + (statement + "\n") * SHELL_RUNS)
        out = subprocess.run(["sqlcipher", archive], input=script, capture_output=True, text=True).stdout
        times = [float(line.split()[3]) * 1000.0 for line in out.splitlines() if line.startswith("Run Time:")]
        if times:
            results["sqlcipher " + name[:-4]] = statistics.median(times)
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bench", action="append", required=True, help="NAME=PATH of a bench_archivelists")
    parser.add_argument("--studies", type=int, default=10000)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()

    benches = [(n, os.path.abspath(p)) for n, p in (b.split("=", 1) for b in args.bench)]
    figures = collections.defaultdict(lambda: collections.defaultdict(list))
    load_before = load()
    with tempfile.TemporaryDirectory(prefix="ovt-lists-") as root:
        for _ in range(args.rounds):
            for i, (name, path) in enumerate(benches):
                keep = os.path.join(root, str(i))
                for case, ms in run_bench(path, args.studies, keep).items():
                    figures[case][name].append(ms)
            for case, ms in run_shell(os.path.join(root, "0")).items():
                figures[case]["shell"].append(ms)

    reference = benches[0][0]
    print(f"{args.studies} studies, {args.studies * 5} documents; median ms of {args.rounds} interleaved rounds")
    print(f"load average (1, 5, 15 min) before: {load_before}, after: {load()}")
    print(f"{'figure':50s}" + "".join(f"{n:>22s}" for n, _ in benches))
    for case in sorted(c for c in figures if not c.startswith("sqlcipher ")):
        ref = statistics.median(figures[case][reference]) if figures[case][reference] else None
        cells = []
        for name, _ in benches:
            values = figures[case][name]
            if not values:
                cells.append(f"{'-':>22s}")
                continue
            m = statistics.median(values)
            cells.append(f"{m:10.2f} ({m / ref:6.3f}x)" if ref else f"{m:10.2f}")
        print(f"{case:50s}" + "".join(f"{c:>22s}" for c in cells))
    print(f"sqlcipher shell on the statements of {reference}'s lists (values in place):")
    for case in sorted(c for c in figures if c.startswith("sqlcipher ")):
        print(f"  {case[10:]:32s}{statistics.median(figures[case]['shell']):10.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
