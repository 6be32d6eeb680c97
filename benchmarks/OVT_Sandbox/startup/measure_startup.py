#!/usr/bin/env python3
"""Start-up time and peak memory of programs, measured side by side.

Each program is started in a folder of its own (data, temporary and lock folders), on the offscreen
platform, until it writes "event loop running" on its standard error stream (the program's test
launcher and the minimal Qt Quick peer both do, then quit). The runs are interleaved: every round
starts each program once, in turn; the figures are the medians over the rounds.

    measure_startup.py --program NAME=PATH [--program NAME=PATH ...] [--archive FILE] [--rounds N]

--archive puts a copy of FILE into every run's data folder as the archive "ovt5.db" (the key comes
from ORVANTA_ARCHIVE_KEY, as in the program). The first program is the reference of the ratios.

Two peaks are given: "at loop", the peak resident memory (VmHWM) read the moment the program says its
event loop runs, which is the start-up's own; and "run", the peak of the whole run up to its exit. The
program's launcher goes on through the quit confirmation after that moment (its window draws, the dialog
opens, the archive is backed up), while the minimal program quits at once, before its window draws.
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
        at_loop = None
        for line in child.stderr:
            if MARKER in line:
                ready = time.monotonic() - start
                at_loop = peak_so_far(child.pid)
                break
        child.stderr.read()
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = status
        if ready is None:
            raise RuntimeError(f"{path} ended without starting its event loop (status {status})")
        run_peak = usage.ru_maxrss / 1024.0
        return ready * 1000.0, at_loop if at_loop is not None else run_peak, run_peak


def peak_so_far(pid):
    """The process's peak resident memory so far (VmHWM), MB; None once it has gone."""
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", action="append", required=True, help="NAME=PATH")
    parser.add_argument("--archive", help="archive file copied into every run's data folder")
    parser.add_argument("--rounds", type=int, default=15)
    args = parser.parse_args()

    programs = [(name, os.path.abspath(path)) for name, path in (p.split("=", 1) for p in args.program)]
    times = {name: [] for name, _ in programs}
    at_loop = {name: [] for name, _ in programs}
    memory = {name: [] for name, _ in programs}
    for _ in range(args.rounds):
        for name, path in programs:
            ms, loop_mb, run_mb = run_once(path, args.archive)
            times[name].append(ms)
            at_loop[name].append(loop_mb)
            memory[name].append(run_mb)

    reference = programs[0][0]
    ref_time = statistics.median(times[reference])
    ref_loop = statistics.median(at_loop[reference])
    ref_memory = statistics.median(memory[reference])
    what = "archive " + os.path.basename(args.archive) if args.archive else "empty data folder"
    print(f"start-up to the event loop, {what}, median of {args.rounds} interleaved rounds")
    for name, _ in programs:
        t = statistics.median(times[name])
        loop_peak = statistics.median(at_loop[name])
        m = statistics.median(memory[name])
        print(f"  {name:24s} {t:8.1f} ms ({t / ref_time:5.2f}x)"
              f"   peak at loop {loop_peak:6.1f} MB ({loop_peak / ref_loop:4.2f}x)"
              f"   run {m:6.1f} MB ({m / ref_memory:4.2f}x)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
