#!/usr/bin/env python3
"""The main window's start-up, this build's beside another's: the program
started without arguments until its window is up and its message loop idle,
and until it has ended after a close (bench/StartupProbe.cpp), the two
builds taking turns in alternating order; medians of the turns.

    python3 bench/startup_bench.py --before DIR [--build DIR] [--turns N]

DIR holds Tarnel.exe, Hobrin.dll and zip32j.dll of the other build (a
release package unpacked, or build/bin of another checkout). Each copy runs
in a folder of its own under Wine (the tests' headless prefix), with no
settings file, as at a first start."""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

BINARIES = ("Tarnel.exe", "Hobrin.dll", "zip32j.dll")


def win(path):
    return "Z:" + path.replace("/", "\\")


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser()
    ap.add_argument("--before", required=True, help="folder with the other build's three binaries")
    ap.add_argument("--build", default=os.path.join(top, "build"))
    ap.add_argument("--turns", type=int, default=10)
    args = ap.parse_args()

    work = tempfile.mkdtemp(prefix="tarnel-startup-")
    folders = {}
    for label, source in (("before", args.before), ("this build", os.path.join(args.build, "bin"))):
        folders[label] = os.path.join(work, label.replace(" ", "-"))
        os.makedirs(folders[label])
        for b in BINARIES:
            shutil.copy2(os.path.join(source, b), folders[label])
    run = [os.path.join(top, "scripts", "wine-run"), os.path.join(args.build, "wine", "prefix"),
           os.path.join(args.build, "tests", "bin", "startup_probe.exe")]
    figures = {label: ([], []) for label in folders}
    order = list(folders)
    for turn in range(args.turns + 1):
        for label in (order if turn % 2 else order[::-1]):
            ini = os.path.join(folders[label], "Tarnel.ini")
            if os.path.exists(ini):
                os.remove(ini)
            r = subprocess.run(run + [win(os.path.join(folders[label], "Tarnel.exe"))], capture_output=True, text=True)
            m = re.search(r"window ([\d.]+) ms, ended ([\d.]+) ms", r.stdout)
            if r.returncode != 0 or not m:
                print("startup_bench: %s did not start and end: %s %s" % (label, r.stdout, r.stderr[-500:]))
                return 1
            if turn > 0:  # the first turn warms Wine up
                figures[label][0].append(float(m.group(1)))
                figures[label][1].append(float(m.group(2)))
    print("median of %d turns, ms from the start:" % args.turns)
    for label, (shown, ended) in figures.items():
        print("  %-10s  window up %7.1f (%.1f-%.1f)   ended %7.1f" % (
            label, statistics.median(shown), min(shown), max(shown), statistics.median(ended)))
    a = statistics.median(figures["this build"][0])
    b = statistics.median(figures["before"][0])
    print("window up, this build / before: %.2f" % (a / b))
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
