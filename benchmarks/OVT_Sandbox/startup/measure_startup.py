#!/usr/bin/env python3
"""Start-up time and peak memory of programs, measured side by side.

Each program is started in a folder of its own (data, temporary and lock folders), on the offscreen
platform, until it writes "event loop running" on its standard error stream (the program's test
launcher and the minimal Qt Quick peer both do, then quit). The runs are interleaved: every round
starts each program once, in turn; the figures are the medians over the rounds.

    measure_startup.py --program NAME=PATH [--program NAME=PATH ...] [--archive FILE] [--rounds N]

--archive puts a copy of FILE into every run's data folder as the archive "ovt5.db" (the key comes
from ORVANTA_ARCHIVE_KEY, as in the program). The first program is the reference of the ratios.
"""

import argparse
import contextlib
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

MARKER = b"event loop running"
DATA_FOLDER = "Orvanta5"


@contextlib.contextmanager
def run_folder(archive, prefix="ovt-startup-"):
    """A folder of its own for one run (data, temporary and lock folders) and the run's environment."""
    with tempfile.TemporaryDirectory(prefix=prefix) as root:
        data = os.path.join(root, "data")
        tmp = os.path.join(root, "tmp")
        os.makedirs(os.path.join(data, DATA_FOLDER))
        os.makedirs(tmp)
        if archive:
            shutil.copyfile(os.path.abspath(archive), os.path.join(data, DATA_FOLDER, "ovt5.db"))
        env = dict(os.environ, XDG_DATA_HOME=data, XDG_CONFIG_HOME=os.path.join(root, "config"),
                   XDG_CACHE_HOME=os.path.join(root, "cache"), TMPDIR=tmp, QT_QPA_PLATFORM="offscreen")
        yield root, env


def run_once(path, archive):
    with run_folder(archive) as (root, env):
        start = time.monotonic()
        child = subprocess.Popen([path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                 cwd=root)
        ready = None
        for line in child.stderr:
            if MARKER in line:
                ready = time.monotonic() - start
                break
        child.stderr.read()
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = status
        if ready is None:
            raise RuntimeError(f"{path} ended without starting its event loop (status {status})")
        return ready * 1000.0, usage.ru_maxrss / 1024.0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", action="append", required=True, help="NAME=PATH")
    parser.add_argument("--archive", help="archive file copied into every run's data folder")
    parser.add_argument("--rounds", type=int, default=15)
    args = parser.parse_args()

    programs = [(name, os.path.abspath(path)) for name, path in (p.split("=", 1) for p in args.program)]
    times = {name: [] for name, _ in programs}
    memory = {name: [] for name, _ in programs}
    for _ in range(args.rounds):
        for name, path in programs:
            ms, mb = run_once(path, args.archive)
            times[name].append(ms)
            memory[name].append(mb)

    reference = programs[0][0]
    ref_time = statistics.median(times[reference])
    ref_memory = statistics.median(memory[reference])
    what = "archive " + os.path.basename(args.archive) if args.archive else "empty data folder"
    print(f"start-up to the event loop, {what}, median of {args.rounds} interleaved rounds")
    for name, _ in programs:
        t = statistics.median(times[name])
        m = statistics.median(memory[name])
        print(f"  {name:24s} {t:8.1f} ms ({t / ref_time:5.2f}x)   peak {m:7.1f} MB ({m / ref_memory:5.2f}x)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
