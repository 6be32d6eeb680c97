#!/usr/bin/env python3
"""Where the memory of programs goes at the moment their event loop runs, side by side.

Each program is started as measure_startup.py starts it (a folder of its own, offscreen) and stopped
the moment it writes "event loop running"; its peak (VmHWM) and its resident memory mapping by
mapping (/proc/PID/smaps) are read while it stands still, then it is ended.

    memory_breakdown.py --program NAME=PATH [--program NAME=PATH ...] [--archive FILE] [--min KB]

The first program is the reference: every other one lists its mappings by how much more they hold
than the reference's. Anonymous memory right after a library's writable part, within the size of the
library's zero-filled data (.bss), is counted as that library's "(bss)": static data its loading
touched. Other anonymous memory is "[anon]" (malloc arenas of threads, large blocks, images).
"""

import argparse
import collections
import os
import re
import signal
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from measure_startup import MARKER, run_folder  # noqa: E402

MAPPING = re.compile(r"^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \S+\s*(.*)$")


def bss_size(path, cache={}):
    """The size of a 64-bit ELF file's .bss, 0 when it has none or is no such file."""
    if path in cache:
        return cache[path]
    size = 0
    try:
        with open(path, "rb") as f:
            head = f.read(64)
            if head[:4] == b"\x7fELF" and head[4] == 2:
                shoff, = struct.unpack_from("<Q", head, 0x28)
                shentsize, shnum, shstrndx = struct.unpack_from("<HHH", head, 0x3A)
                f.seek(shoff)
                table = f.read(shentsize * shnum)
                sections = [struct.unpack_from("<IIQQQQ", table, i * shentsize) for i in range(shnum)]
                names_offset, names_size = sections[shstrndx][4], sections[shstrndx][5]
                f.seek(names_offset)
                names = f.read(names_size)
                for name, _, _, _, _, sh_size in sections:
                    if names[name:names.index(b"\0", name)] == b".bss":
                        size = sh_size
    except (OSError, ValueError, struct.error):
        size = 0
    cache[path] = size
    return size


def snapshot(path, archive):
    """Peak and resident memory by mapping name (KB) of one run, stopped at its event loop."""
    with run_folder(archive, prefix="ovt-memory-") as (root, env):
        child = subprocess.Popen([path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, cwd=root)
        try:
            for line in child.stderr:
                if MARKER in line:
                    os.kill(child.pid, signal.SIGSTOP)
                    break
            else:
                raise RuntimeError(f"{path} ended without starting its event loop")
            with open(f"/proc/{child.pid}/status") as f:
                status = dict(line.split(":", 1) for line in f if ":" in line)
            peak = int(status["VmHWM"].split()[0])
            with open(f"/proc/{child.pid}/smaps") as f:
                smaps = f.read().splitlines()
        finally:
            child.kill()
            child.wait()

    by_name = collections.Counter()
    name = None
    previous_end, previous_file, bss_left = None, None, 0
    for line in smaps:
        m = MAPPING.match(line)
        if m:
            start, end, perms, file = int(m.group(1), 16), int(m.group(2), 16), m.group(3), m.group(4).strip()
            if file:
                name = os.path.basename(file)
                if "w" in perms and file.startswith("/"):
                    previous_file, bss_left = name, bss_size(file)
                else:
                    previous_file, bss_left = None, 0
            elif previous_file and start == previous_end and end - start <= bss_left + 4096:
                name = previous_file + " (bss)"
                previous_file = None
            else:
                name = "[anon]"
                previous_file = None
            previous_end = end
        elif line.startswith("Rss:"):
            by_name[name] += int(line.split()[1])
    return peak, by_name


def kind(name):
    if name.endswith("(bss)"):
        return "static data of libraries (bss)"
    if name.startswith("[") or name.startswith("memfd:"):
        return "heap, anonymous, stacks, JS heap"
    if re.search(r"\.(ttf|otf|pcf|pfb)", name) or name.endswith(".cache-8"):
        return "fonts"
    return "libraries and other files"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", action="append", required=True, help="NAME=PATH")
    parser.add_argument("--archive", help="archive file copied into every run's data folder")
    parser.add_argument("--min", type=int, default=100, help="smallest difference listed, KB")
    args = parser.parse_args()

    programs = [(name, os.path.abspath(path)) for name, path in (p.split("=", 1) for p in args.program)]
    runs = [(name,) + snapshot(path, args.archive) for name, path in programs]
    ref_name, ref_peak, ref_map = runs[0]
    print(f"at the event loop: peak (VmHWM) and resident memory by mapping, KB; reference {ref_name}")
    for name, peak, mapping in runs:
        print(f"  {name:24s} peak {peak:7d}   resident {sum(mapping.values()):7d}   ({peak / ref_peak:4.2f}x)")
    for name, peak, mapping in runs[1:]:
        print(f"\n{name} against {ref_name}, by kind:")
        kinds = collections.Counter()
        ref_kinds = collections.Counter()
        for key, kb in mapping.items():
            kinds[kind(key)] += kb
        for key, kb in ref_map.items():
            ref_kinds[kind(key)] += kb
        for k in sorted(set(kinds) | set(ref_kinds), key=lambda k: ref_kinds[k] - kinds[k]):
            print(f"  {kinds[k] - ref_kinds[k]:+8d}  {kinds[k]:7d}  {k}")
        print(f"\n{name} against {ref_name}, mappings that differ by {args.min} KB or more:")
        rows = sorted(((mapping[k] - ref_map[k], k) for k in set(mapping) | set(ref_map)), reverse=True)
        for diff, key in rows:
            if abs(diff) >= args.min:
                print(f"  {diff:+8d}  {mapping[key]:7d}  {key}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
