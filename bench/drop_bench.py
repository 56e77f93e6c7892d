#!/usr/bin/env python3
"""What the main window adds to packing: one drop of the benchmark corpus on
the real main window (tests' drop_driver.exe, the same code path as a user's
drop: packing on the worker, the progress window up after half a second)
against the archiver called directly through the program's ZipItem
(zipitem.exe), both under Wine in the same run. They take turns, the order
swapped each turn so a busy machine weighs on both alike; the medians and
the median of the per-turn ratios count.

The same two with one small file tell the fixed part of what the window
adds (the program's start, its window, its close) from the part that grows
with the packing.

Then how long a stop takes inside a 1 GiB file (stop_bench.exe: the batch
engine and our archiver, stopped once half the bytes are read), from the
request until the batch has ended and the new archive is gone; one file of
text (deflated) and one of random bytes (stored).

    bench/drop_bench.py [--work DIR] [--build DIR] [--repeat N] [--small-turns N] [--stop-turns N] [--no-stop]
"""
import argparse
import atexit
import itertools
import os
import random
import re
import shutil
import signal
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import archiver_bench  # noqa: E402  (the corpus and the Wine helpers)


def win(path):
    return "Z:" + path.replace("/", "\\")


def timed(args, env=None):
    """(wall s, CPU s) of one command: the CPU time of the program under Wine
    (user and system), which other work on a shared machine sways far less."""
    wall, cpu, _ = archiver_bench.process_figures(args, env)
    return wall, cpu


def inputs(work, prefix, folder, out):
    """The drop driver's scenario and the direct call's list for one folder."""
    scenario = os.path.join(work, prefix + "scenario.txt")
    with open(scenario, "wb") as f:
        f.write(("drop %s\r\n" % win(folder)).encode("utf-8"))
    direct = os.path.join(work, prefix + "direct.txt")
    with open(direct, "wb") as f:
        f.write(("%s\n%s\n\n" % (win(folder), win(os.path.join(out, "direct")))).encode("cp932"))
    return scenario, direct


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--work", default="/tmp/tarnel-bench")
    ap.add_argument("--build", default=os.path.join(archiver_bench.TOP, "build"))
    ap.add_argument("--repeat", type=int, default=5, help="turns of the drop and the direct call")
    ap.add_argument("--small-turns", type=int, default=7, help="turns of both with one small file (0: none)")
    ap.add_argument("--stop-turns", type=int, default=3, help="stops timed per kind of 1 GiB file")
    ap.add_argument("--no-stop", action="store_true", help="skip the stop timing")
    args = ap.parse_args()

    wine = archiver_bench.Wine(args.build)
    for exe in ("drop_driver.exe", "zipitem.exe", "stop_bench.exe"):
        if not os.path.exists(os.path.join(wine.bin, exe)):
            raise SystemExit("build first: ./scripts/build")
    corpus = archiver_bench.make_corpus(args.work)
    files, size = archiver_bench.tree_size(corpus)
    print("corpus: %d files, %.1f MB" % (files, size / archiver_bench.MB))
    work = os.path.join(args.work, "drop")
    shutil.rmtree(work, ignore_errors=True)
    prog, out = os.path.join(work, "prog"), os.path.join(work, "out")
    os.makedirs(prog)
    os.makedirs(out)
    for f in ("drop_driver.exe", "zipitem.exe", "Hobrin.dll", "zip32j.dll"):
        shutil.copy(os.path.join(wine.bin, f), prog)
    with open(os.path.join(prog, "drop_driver.ini"), "wb") as f:
        f.write(("[Main]\r\nOutputMode=1\r\nSingles=1\r\nOutDir=%s\r\n" % win(out)).encode("cp932"))
    scenario, direct = inputs(work, "", corpus, out)
    # A loaded machine may take far longer than the driver's default allows.
    env = dict(os.environ, DROP_SCENARIO=win(scenario), DROP_RESULT=win(os.path.join(work, "r.txt")),
               DROP_TIMEOUT_MS="600000")
    run = [wine.run, wine.prefix]
    keeper = keep_desktop(wine)
    fixed = fixed_cost(run, prog, out, work, env, args.small_turns) if args.small_turns > 0 else None

    subprocess.run(["tar", "cf", "/dev/null", corpus], stderr=subprocess.DEVNULL)
    times = {"drop": [], "direct": []}
    cpus = {"drop": [], "direct": []}
    sizes = {}
    print("%-6s %10s %10s %8s %12s %12s" % ("turn", "direct s", "drop s", "ratio", "direct CPU s", "drop CPU s"))
    for turn in range(args.repeat):
        order = ("direct", "drop") if turn % 2 == 0 else ("drop", "direct")
        for name in order:
            for leftover in os.listdir(out):
                os.unlink(os.path.join(out, leftover))
            if name == "drop":
                t, cpu = timed(run + [os.path.join(prog, "drop_driver.exe")], env)
                archive = os.path.join(out, os.path.basename(corpus) + ".zip")
            else:
                t, cpu = timed(run + [os.path.join(prog, "zipitem.exe"), win(direct)])
                archive = os.path.join(out, "direct.zip")
            archiver_bench.seven_zip_test(archive)
            times[name].append(t)
            cpus[name].append(cpu)
            sizes[name] = os.path.getsize(archive)
        print("%-6d %10.2f %10.2f %8.3f %12.2f %12.2f" % (turn + 1, times["direct"][-1], times["drop"][-1],
                                                        times["drop"][-1] / times["direct"][-1], cpus["direct"][-1],
                                                        cpus["drop"][-1]))
    d, w = statistics.median(times["direct"]), statistics.median(times["drop"])
    ratio = statistics.median(a / b for a, b in zip(times["drop"], times["direct"]))
    dc, wc = statistics.median(cpus["direct"]), statistics.median(cpus["drop"])
    print("%-34s %8s %8s %12s" % ("median of %d turns" % args.repeat, "wall s", "CPU s", "archive MB"))
    print("%-34s %8.2f %8.2f %12.1f" % ("archiver called directly (ZipItem)", d, dc, sizes["direct"] / archiver_bench.MB))
    print("%-34s %8.2f %8.2f %12.1f" % ("drop on the main window", w, wc, sizes["drop"] / archiver_bench.MB))
    print("window adds %.2f s of wall time (%.1f%% of the medians; %.1f%% the median turn; goal <= 2%%)"
          % (w - d, 100.0 * (w - d) / d, 100.0 * (ratio - 1)))
    print("window adds %.2f s of CPU time (%.1f%%)" % (wc - dc, 100.0 * (wc - dc) / dc))
    if fixed:
        print("of which fixed (one small file): %.2f s wall, %.2f s CPU; growing with the packing: %.2f s wall "
              "(%.1f%%), %.2f s CPU" % (fixed[0], fixed[1], w - d - fixed[0], 100.0 * (w - d - fixed[0]) / d,
                                         wc - dc - fixed[1]))
    keeper()
    shutil.rmtree(work, ignore_errors=True)
    if not args.no_stop:
        stop_timing(wine, os.path.join(args.work, "stop"), args.stop_turns)


def keep_desktop(wine):
    """Windows always has its desktop; Wine starts one for a program's first
    window and ends it after the last, which would bill each drop (and not
    the direct call) for it. A notepad left open keeps it up for both; the
    function returned closes it (at exit too)."""
    keeper = subprocess.Popen([wine.run, wine.prefix, "notepad.exe"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, start_new_session=True)

    def close():
        if keeper.poll() is None:
            os.killpg(keeper.pid, signal.SIGTERM)
            keeper.wait()

    atexit.register(close)
    time.sleep(3)  # its desktop up before the first turn
    return close


def fixed_cost(run, prog, out, work, env, turns):
    """Both commands with one small file: what the window adds whatever is packed."""
    small = os.path.join(work, "small")
    os.makedirs(small)
    with open(os.path.join(small, "a.txt"), "wb") as f:
        f.write(b"small\r\n" * 100)
    scenario, direct = inputs(work, "small-", small, out)
    small_env = dict(env, DROP_SCENARIO=win(scenario))
    times = {"drop": [], "direct": []}
    cpus = {"drop": [], "direct": []}
    for turn in range(turns):
        for name in (("direct", "drop") if turn % 2 == 0 else ("drop", "direct")):
            for leftover in os.listdir(out):
                os.unlink(os.path.join(out, leftover))
            if name == "drop":
                t, cpu = timed(run + [os.path.join(prog, "drop_driver.exe")], small_env)
            else:
                t, cpu = timed(run + [os.path.join(prog, "zipitem.exe"), win(direct)])
            times[name].append(t)
            cpus[name].append(cpu)
    d, w = statistics.median(times["direct"]), statistics.median(times["drop"])
    dc, wc = statistics.median(cpus["direct"]), statistics.median(cpus["drop"])
    print("one small file, median of %d turns: direct %.2f s (CPU %.2f s), drop %.2f s (CPU %.2f s)"
          % (turns, d, dc, w, wc))
    print("fixed part of what the window adds: %.2f s of wall time, %.2f s of CPU time" % (w - d, wc - dc))
    print()
    return w - d, wc - dc


def big_file(path, kind):
    """1 GiB of text (deflated) or of random bytes (stored)."""
    if os.path.exists(path) and os.path.getsize(path) == 1024 * archiver_bench.MB:
        return
    rng = random.Random(20261213)
    with open(path, "wb") as f:
        if kind == "text":
            vocab = archiver_bench.words(rng, 6000)
            zipf = list(itertools.accumulate(1.0 / (i + 1) for i in range(len(vocab))))
            block = archiver_bench.text_blob(rng, vocab, zipf, 8 * archiver_bench.MB)
            for i in range(128):
                f.write(block[i:] + block[:i])  # no block the same as the last
        else:
            for _ in range(16):
                f.write(rng.randbytes(64 * archiver_bench.MB))


def stop_timing(wine, work, turns):
    os.makedirs(work, exist_ok=True)
    print()
    print("a stop inside a 1 GiB file, asked once half of it is read (ms from the request to the end)")
    for kind in ("text", "random"):
        source = os.path.join(work, "big-%s.dat" % kind)
        big_file(source, kind)
        subprocess.run(["tar", "cf", "/dev/null", source], stderr=subprocess.DEVNULL)
        archive = os.path.join(work, "stopped-%s" % kind)
        ms = []
        for _ in range(turns):
            p = subprocess.run([wine.run, wine.prefix, os.path.join(wine.bin, "stop_bench.exe"), win(source), win(archive)],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True)
            text = p.stdout.decode("ascii", "replace")
            m = re.search(r"stopped=(\d) asked=(\d) ms=([\d.]+) archive_left=(\d)", text)
            if not m or m.group(1) != "1" or m.group(2) != "1" or m.group(4) != "0":
                raise SystemExit("stop_bench: not stopped cleanly: %s" % text.strip())
            if os.path.exists(archive + ".zip"):
                raise SystemExit("stop_bench: the stopped archive was left behind")
            ms.append(float(m.group(3)))
        print("  %-7s %s  median %.0f ms, longest %.0f ms" % (kind, " ".join("%.0f" % t for t in ms),
                                                             statistics.median(ms), max(ms)))
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
