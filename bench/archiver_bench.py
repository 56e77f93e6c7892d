#!/usr/bin/env python3
"""Benchmark of our zip32j.dll against 7-Zip and Python's zipfile.

    bench/archiver_bench.py [--work DIR] [--build DIR]

Makes (once, then reuses) reproducible corpora:
- the main corpus, about 250 MB in 7,000+ files: generated text and source
  code, Windows binaries from the installed Wine, already-compressed data,
  Japanese names, deep folders;
- 20,000 small source-like files of 0.2-6 KB in 200 folders;
- 300 MB that will not shrink: random "photos" of 1-8 MB and ZIP files.
Then, in one run: our archiver through Zip under Wine (Wine's start-up
measured separately and taken off), 7z a -tzip -mx=5 with 1 and 2 threads,
Python's zipfile at level 6; wall time (median of the runs), archive size,
peak memory and the ratios. The small files are also set beside a floor
(read_floor.exe: list the tree, open, read and close every file once, two
threads), taking turns with ours. Then the append case: a 150 MB archive,
and 20 small files added one call at a time. Last, the main corpus with a
password in both forms, ours and 7z's, taking turns: the traditional
encryption and AES-256 (-A). Every archive is checked with 7z t. And an
archive of 50,000 small entries that one file is added to: ours (which
first checks every old entry's local header) beside 7z a. Last, what the
check of what was written costs: each corpus packed with the check (the
default) and without it (-N), in turns whose order alternates; the call's
own time and the process's CPU time, medians (goal: at most 5 % on the
main corpus and on the small files), and the same for AES-256.

    --only password   runs the password comparison alone
    --only many       runs the many-entries append alone
    --only appends    runs the 20 small appends to the 150 MB archive alone
    --only corpora    runs the three corpora and their targets, nothing after
    --only check      runs the cost of the check alone (--turns turns)
"""

import argparse
import itertools
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)
CORPUS_VERSION = "corpus-v1"
SMALL_VERSION = "small-v1"
STILL_VERSION = "still-v1"
MB = 1024 * 1024


# ---------------------------------------------------------------- corpus

def words(rng, count):
    letters = "etaoinshrdlucmfwypvbgkjqxz"
    weights = [12, 9, 8, 8, 7, 7, 6, 6, 6, 4, 4, 3, 3, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1]
    return ["".join(rng.choices(letters, weights, k=rng.randint(2, 10))) for _ in range(count)]


def text_blob(rng, vocab, zipf, size):
    out, total = [], 0
    while total < size:
        line = " ".join(rng.choices(vocab, cum_weights=zipf, k=rng.randint(6, 16))) + ".\n"
        out.append(line)
        total += len(line)
    return "".join(out).encode("ascii")[:size]


def source_blob(rng, idents, size):
    out, total, n = [], 0, 0
    types = ["int", "size_t", "bool", "std::string", "const char*", "uint32_t", "double"]
    while total < size:
        name = rng.choice(idents) + "_" + rng.choice(idents)
        args = ", ".join("%s %s" % (rng.choice(types), rng.choice(idents)) for _ in range(rng.randint(0, 3)))
        body = []
        for _ in range(rng.randint(2, 12)):
            a, b = rng.choice(idents), rng.choice(idents)
            body.append(rng.choice([
                "    if (%s > %d) return %s;\n" % (a, rng.randint(0, 999), b),
                "    for (int i = 0; i < %s.size(); ++i) %s += %s[i];\n" % (a, b, a),
                "    %s = %s(%s, %d);\n" % (a, rng.choice(idents), b, rng.randint(0, 99)),
                "    // %s the %s before %s\n" % (rng.choice(idents), a, b),
                "    std::printf(\"%s %%d\\n\", %s);\n" % (a, b),
            ]))
        block = "%s %s(%s)\n{\n%s}\n\n" % (rng.choice(types), name, args, "".join(body))
        out.append(block)
        total += len(block)
        n += 1
    return ("#include <cstdio>\n#include <string>\n\n" + "".join(out)).encode("ascii")[:size]


def make_corpus(root):
    marker = os.path.join(root, "." + CORPUS_VERSION)
    corpus = os.path.join(root, "corpus")
    if os.path.exists(marker):
        return corpus
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(corpus)
    rng = random.Random(20260101)
    vocab = words(rng, 6000)
    zipf = list(itertools.accumulate(1.0 / (i + 1) for i in range(len(vocab))))
    idents = words(rng, 800)

    def put(rel, data):
        p = os.path.join(corpus, rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "wb") as f:
            f.write(data)

    # Text: documents of many sizes, Japanese folder names, one large log.
    for i in range(1500):
        size = int(rng.lognormvariate(9.6, 1.0))  # median about 15 KB
        put("文書/%s%02d/doc%04d.txt" % (rng.choice(["表", "資料", "報告"]), i % 40, i), text_blob(rng, vocab, zipf, size))
    put("文書/大きな記録.log", text_blob(rng, vocab, zipf, 30 * MB))
    # Source code: many small files in a deep-ish tree.
    for i in range(4600):
        size = int(rng.lognormvariate(8.9, 0.8))  # median about 7 KB
        put("src/module%02d/part%02d/file%04d.cpp" % (i % 30, i % 17, i), source_blob(rng, idents, size))
    # Binaries: the installed Wine's Windows DLLs, in name order.
    dlls = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows"
    total = 0
    for name in sorted(os.listdir(dlls)):
        p = os.path.join(dlls, name)
        size = os.path.getsize(p)
        if size > 4 * MB or total > 60 * MB:
            continue
        with open(p, "rb") as f:
            put("バイナリ/" + name, f.read())
        total += size
    # Already compressed: random data under photo and archive names.
    for i in range(500):
        size = int(rng.lognormvariate(11.0, 0.9))  # median about 60 KB
        put("写真/ソース%03d/img%04d.jpg" % (i % 25, i), rng.randbytes(size))
    put("写真/動画.mp4", rng.randbytes(12 * MB))
    # Deep folders with Japanese names.
    deep = ""
    for level in range(18):
        deep = os.path.join(deep, "階層%02d能" % level)
        for k in range(20):
            put(os.path.join(deep, "メモ%02d.txt" % k), text_blob(rng, vocab, zipf, rng.randint(200, 8000)))
    open(marker, "w").close()
    return corpus


def make_small_corpus(root):
    """20,000 source-like files of 0.2-6 KB in 200 folders."""
    marker = os.path.join(root, "." + SMALL_VERSION)
    corpus = os.path.join(root, "small")
    if os.path.exists(marker):
        return corpus
    shutil.rmtree(root, ignore_errors=True)
    rng = random.Random(20260202)
    idents = words(rng, 800)
    for folder in range(200):
        d = os.path.join(corpus, "pkg%03d" % folder)
        os.makedirs(d)
        for i in range(100):
            with open(os.path.join(d, "unit%03d.cpp" % i), "wb") as f:
                f.write(source_blob(rng, idents, rng.randint(200, 6000)))
    open(marker, "w").close()
    return corpus


def make_still_corpus(root):
    """300 MB that deflate will not shrink: random photos of 1-8 MB and ZIP files of them."""
    marker = os.path.join(root, "." + STILL_VERSION)
    corpus = os.path.join(root, "still")
    if os.path.exists(marker):
        return corpus
    shutil.rmtree(root, ignore_errors=True)
    rng = random.Random(20260303)
    total, i = 0, 0
    while total < 300 * MB:
        d = os.path.join(corpus, "アルバム%02d" % (i % 8))
        os.makedirs(d, exist_ok=True)
        if i % 5 == 4:
            path = os.path.join(d, "まとめ%03d.zip" % i)
            with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as z:
                for k in range(rng.randint(2, 6)):
                    z.writestr("IMG_%04d.JPG" % k, rng.randbytes(rng.randint(200 * 1024, 1500 * 1024)))
        else:
            path = os.path.join(d, "IMG_%04d.JPG" % i)
            with open(path, "wb") as f:
                f.write(rng.randbytes(rng.randint(1 * MB, 8 * MB)))
        total += os.path.getsize(path)
        i += 1
    open(marker, "w").close()
    return corpus


def tree_size(folder):
    n, total = 0, 0
    for root, _, files in os.walk(folder):
        for f in files:
            n += 1
            total += os.path.getsize(os.path.join(root, f))
    return n, total


# ---------------------------------------------------------------- runners

def win(path):
    return ("Z:" + os.path.abspath(path).replace("/", "\\")).encode("cp932")


def zip_command(archive, base, item, options=b"-qrS"):
    return b'%s "%s" "%s\\" "%s"' % (options, win(archive), win(base), item.encode("cp932"))


def process_figures(args, env=None):
    """Wall time, CPU time (user and system) and peak resident memory of one
    command and its children."""
    probe = ("import resource,subprocess,sys,time;t=time.perf_counter();"
             "r=subprocess.run(sys.argv[1:],stdout=subprocess.DEVNULL,stderr=subprocess.DEVNULL);"
             "u=resource.getrusage(resource.RUSAGE_CHILDREN);"
             "print(time.perf_counter()-t,u.ru_utime+u.ru_stime,u.ru_maxrss,r.returncode)")
    out = subprocess.run([sys.executable, "-c", probe] + args, env=env, stdout=subprocess.PIPE, check=True)
    wall, cpu, rss, rc = out.stdout.split()
    if int(rc) != 0:
        raise SystemExit("failed: %s" % " ".join(args))
    return float(wall), float(cpu), int(rss) * 1024


def measured(args, env=None):
    """Wall time and peak resident memory of one command and its children."""
    wall, _, rss = process_figures(args, env)
    return wall, rss


class Wine:
    def __init__(self, build):
        self.build = build
        self.bin = os.path.join(build, "tests", "bin")
        self.prefix = os.path.join(build, "wine", "prefix")
        self.run = os.path.join(TOP, "scripts", "wine-run")

    def zipcall(self, commands, workdir):
        """Runs Zip calls in one process; returns (wall s, call ms list, peak bytes, text)."""
        cmdfile = os.path.join(workdir, "commands.txt")
        with open(cmdfile, "wb") as f:
            f.write(b"\n".join(commands) + b"\n")
        t = time.perf_counter()
        p = subprocess.run([self.run, self.prefix, os.path.join(self.bin, "zipcall.exe"), "--stats", "--file",
                            "Z:" + cmdfile.replace("/", "\\")], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        wall = time.perf_counter() - t
        text = p.stdout.decode("cp932", "replace")
        if p.returncode != 0:
            raise SystemExit("zipcall failed:\n" + text + p.stderr.decode("utf-8", "replace"))
        ms = [float(re.search(r" ms=([\d.]+)", l).group(1)) for l in text.splitlines() if l.startswith("rc=")]
        peak = max(int(l.split("=")[1]) for l in text.splitlines() if l.startswith("peak_"))
        return wall, ms, peak, text

    def zipcall_cpu(self, commands, workdir):
        """Runs Zip calls in one process; returns (seconds of the calls by their
        own clock, processor seconds the process spent in them)."""
        _, ms, _, text = self.zipcall(commands, workdir)
        cpu = [float(x) for x in re.findall(r"cpu_ms=([\d.]+)", text)]
        return sum(ms) / 1000, sum(cpu) / 1000

    def floor(self, folder):
        """Seconds the floor program took to list and read the tree (its own clock)."""
        p = subprocess.run([self.run, self.prefix, os.path.join(self.bin, "read_floor.exe"),
                            "Z:" + folder.replace("/", "\\")], stdout=subprocess.PIPE, check=True)
        return float(re.search(rb"ms=([\d.]+)", p.stdout).group(1)) / 1000

    def startup(self):
        """Wine's own cost for one process that loads the library and calls nothing heavy."""
        times = []
        for _ in range(5):
            t = time.perf_counter()
            subprocess.run([self.run, self.prefix, os.path.join(self.bin, "zipcall.exe"), "--version"],
                           stdout=subprocess.DEVNULL, check=True)
            times.append(time.perf_counter() - t)
        return statistics.median(times)


def seven_zip_test(archive, password=None):
    args = ["7z", "t", archive] + (["-p" + password] if password else [])
    p = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if p.returncode != 0:
        raise SystemExit("7z t failed for %s" % archive)


PY_ZIP = r"""
import os, sys, zipfile
base, item, out = sys.argv[1:4]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=6) as z:
    top = os.path.join(base, item)
    for root, dirs, files in os.walk(top):
        dirs.sort()
        rel = os.path.relpath(root, base)
        z.write(root, rel)
        for f in sorted(files):
            z.write(os.path.join(root, f), os.path.join(rel, f))
"""


def ratio_line(label, value, goal):
    return "  %-52s %7.3f  (goal %s)" % (label, value, goal)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--work", default="/tmp/tarnel-bench")
    ap.add_argument("--build", default=os.path.join(TOP, "build"))
    ap.add_argument("--repeat", type=int, default=3, help="runs per tool; the median counts (the machine may be shared)")
    ap.add_argument("--turns", type=int, default=5,
                    help="turns of ours and the floor on the small files, and of ours with and without the check")
    ap.add_argument("--only", choices=["password", "many", "appends", "corpora", "check"], help="run one part alone")
    args = ap.parse_args()

    wine = Wine(args.build)
    for exe in ["zipcall.exe", "read_floor.exe"]:
        if not os.path.exists(os.path.join(wine.bin, exe)):
            raise SystemExit("build first: ./scripts/build")
    if args.only == "many":
        out = os.path.join(args.work, "out-many")
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        many_entries(wine, out, args.repeat)
        return
    if args.only == "appends":
        corpus = make_corpus(args.work)
        out = os.path.join(args.work, "out-appends")
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        subprocess.run(["tar", "cf", "/dev/null", corpus], stderr=subprocess.DEVNULL)
        appends_case(wine, args.work, corpus, out, wine.startup(), args.repeat)
        return
    if args.only == "password":
        corpus = make_corpus(args.work)
        out = os.path.join(args.work, "out-password")  # apart from a full run's
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        subprocess.run(["tar", "cf", "/dev/null", corpus], stderr=subprocess.DEVNULL)
        password_forms(wine, corpus, out, wine.startup(), args.repeat)
        return
    t = time.perf_counter()
    corpus = make_corpus(args.work)
    small = make_small_corpus(os.path.join(args.work, "small-corpus"))
    still = make_still_corpus(os.path.join(args.work, "still-corpus"))
    if args.only == "check":
        out = os.path.join(args.work, "out-check")
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        check_cost(wine, [corpus, small, still], out, args.turns)
        return
    for c in [corpus, small, still]:
        files, size = tree_size(c)
        print("corpus: %6d files, %7.1f MB  %s" % (files, size / MB, c))
    print("(made or found in %.0f s)" % (time.perf_counter() - t))
    out = os.path.join(args.work, "out")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)

    for c in [corpus, small, still]:  # warm the file cache so every tool meets the same conditions
        subprocess.run(["tar", "cf", "/dev/null", c], stderr=subprocess.DEVNULL)
    startup = wine.startup()
    peaks = []

    def ours(folder):
        def run():
            archive = os.path.join(out, "ours.zip")
            if os.path.exists(archive):
                os.unlink(archive)
            wall, ms, peak, _ = wine.zipcall([zip_command(archive, os.path.dirname(folder), os.path.basename(folder))], out)
            seven_zip_test(archive)
            peaks.append(peak)
            return wall - startup, os.path.getsize(archive), peak, ms[0] / 1000
        return run

    def seven(folder, threads):
        def run():
            a = os.path.join(out, "7z-mmt%d.zip" % threads)
            if os.path.exists(a):
                os.unlink(a)
            w, rss = measured(["7z", "a", "-tzip", "-mx=5", "-mmt=%d" % threads, a, folder])
            seven_zip_test(a)
            return w, os.path.getsize(a), rss, None
        return run

    def python_zip(folder):
        def run():
            a = os.path.join(out, "python.zip")
            w, rss = measured([sys.executable, "-c", PY_ZIP, os.path.dirname(folder), os.path.basename(folder), a])
            seven_zip_test(a)
            return w, os.path.getsize(a), rss, None
        return run

    def median_of(fn, n):
        results = [fn() for _ in range(n)]
        wall = statistics.median(r[0] for r in results)
        return (wall, results[-1][1], max(r[2] for r in results), results)

    def show(title, rows):
        print()
        print(title)
        print("%-26s %9s %10s %9s %9s %9s" % ("tool", "wall s", "size MB", "peak MB", "time/ours", "size/ours"))
        base = rows[0]
        for name, (w, size, peak, _) in rows:
            print("%-26s %9.2f %10.2f %9.1f %9.2f %9.3f" % (name, w, size / MB, peak / MB, w / base[1][0],
                                                            size / base[1][1]))

    # The main corpus.
    rows = [("zip32j (Zip under Wine)", median_of(ours(corpus), args.repeat)),
            ("7z -tzip -mx=5 -mmt=1", median_of(seven(corpus, 1), args.repeat)),
            ("7z -tzip -mx=5 -mmt=2", median_of(seven(corpus, 2), args.repeat)),
            ("Python zipfile, level 6", median_of(python_zip(corpus), args.repeat))]
    show("main corpus (Wine start-up of %.2f s taken off ours)" % startup, rows)
    main_ours, main_seven = rows[0][1], rows[2][1]

    # Small files: ours and the floor take turns, then 7z.
    calls, floors = [], []
    for _ in range(args.turns):
        calls.append(ours(small)()[3])
        floors.append(wine.floor(small))
    small_ours = median_of(ours(small), 1)
    small_seven = median_of(seven(small, 2), args.repeat)
    show("20,000 small files", [("zip32j (Zip under Wine)", small_ours), ("7z -tzip -mx=5 -mmt=2", small_seven)])
    print("turns: ours (call) %s s; floor %s s" % (" ".join("%.2f" % c for c in calls),
                                                   " ".join("%.2f" % f for f in floors)))

    # Data that will not shrink.
    still_ours = median_of(ours(still), args.repeat)
    still_seven = median_of(seven(still, 2), args.repeat)
    show("300 MB that will not shrink", [("zip32j (Zip under Wine)", still_ours), ("7z -tzip -mx=5 -mmt=2", still_seven)])

    print()
    print("targets (medians; 7z = 7z -tzip -mx=5 -mmt=2):")
    print(ratio_line("main corpus: time ours / 7z", main_ours[0] / main_seven[0], "<= 0.15"))
    print(ratio_line("main corpus: size ours / 7z", main_ours[1] / main_seven[1], "<= 1.00"))
    print(ratio_line("small files: call time ours / floor", statistics.median(calls) / statistics.median(floors),
                     "<= 1.1"))
    print(ratio_line("small files: time ours / 7z", small_ours[0] / small_seven[0], "reported"))
    print(ratio_line("small files: size ours / 7z", small_ours[1] / small_seven[1], "<= 1.02"))
    print(ratio_line("will not shrink: time ours / 7z", still_ours[0] / still_seven[0], "<= 0.30"))
    print(ratio_line("will not shrink: size ours / 7z", still_ours[1] / still_seven[1], "<= 1.005"))
    print("  %-52s %7.1f  (goal < 64)" % ("peak memory of ours, MB", max(peaks) / MB))
    if args.only == "corpora":
        return

    appends_case(wine, args.work, corpus, out, startup, args.repeat)
    password_forms(wine, corpus, out, startup, args.repeat)
    many_entries(wine, out, args.repeat)
    check_cost(wine, [corpus, small, still], out, args.turns)


def check_cost(wine, corpora, out, turns, aes=True):
    """Each corpus packed with the check and without it (-N), turns in
    alternating order so that a busy machine weighs on both alike; the call's
    own clock and the processor time the process spent in them (which the
    other developers' load moves less), medians. The AES-256 form is checked on the main corpus,
    in at most three turns (each takes several times as long)."""
    print()
    for c in corpora:  # the file cache warm for both
        subprocess.run(["tar", "cf", "/dev/null", c], stderr=subprocess.DEVNULL)
    password = b"Tarnel-bench-pw"
    cases = [("main corpus", corpora[0], b""), ("20,000 small files", corpora[1], b""),
             ("300 MB that will not shrink", corpora[2], b"")]
    if aes:
        cases.append(("main corpus, AES-256", corpora[0], b"AP " + password))
    print("the check of what was written: with it (default) and without (-N), %d turns in alternating order" % turns)
    print("%-30s %9s %9s %7s %7s %8s %8s %7s" % ("corpus", "call s", "-N s", "ratio", "turns'", "CPU s", "-N CPU s",
                                                 "ratio"))
    for label, folder, tail in cases:
        runs = {b"": [], b"N": []}
        for turn in range(min(turns, 3) if tail else turns):
            order = [b"", b"N"] if turn % 2 == 0 else [b"N", b""]
            for flag in order:
                archive = os.path.join(out, "check%s.zip" % flag.decode())
                if os.path.exists(archive):
                    os.unlink(archive)
                command = zip_command(archive, os.path.dirname(folder), os.path.basename(folder),
                                      b"-qrS" + flag + tail)
                runs[flag].append(wine.zipcall_cpu([command], out))
                if turn == 0:
                    seven_zip_test(archive, password.decode() if tail else None)
        call = {f: statistics.median(r[0] for r in runs[f]) for f in runs}
        cpu = {f: statistics.median(r[1] for r in runs[f]) for f in runs}
        # Each turn's own ratio too: the two runs of a turn meet the same load.
        turn_ratio = statistics.median(a[0] / b[0] for a, b in zip(runs[b""], runs[b"N"]))
        print("%-30s %9.2f %9.2f %7.3f %7.3f %8.2f %8.2f %7.3f" % (label, call[b""], call[b"N"], call[b""] / call[b"N"],
                                                                 turn_ratio, cpu[b""], cpu[b"N"], cpu[b""] / cpu[b"N"]))
        for i, what in [(0, "call s"), (1, "CPU s")]:
            print("  turns, %s: with %s; without %s" % (what, " ".join("%.2f" % r[i] for r in runs[b""]),
                                                        " ".join("%.2f" % r[i] for r in runs[b"N"])))
    print("ratio: of the medians; turns': median of each turn's ratio")
    print("goal: call time with / without <= 1.05 on the main corpus and the small files")


def appends_case(wine, work, corpus, out, startup, repeat):
    """A 150 MB archive (the corpus and some incompressible data) made, then
    20 small files added one call at a time, in one process; repeat rounds
    of both in turn, medians."""
    print()
    base, item = os.path.dirname(corpus), os.path.basename(corpus)
    extra = os.path.join(work, "extra")
    if not os.path.exists(os.path.join(extra, "data.bin")):
        os.makedirs(extra, exist_ok=True)
        with open(os.path.join(extra, "data.bin"), "wb") as f:
            f.write(random.Random(7).randbytes(36 * MB))
    adds = os.path.join(work, "adds")
    shutil.rmtree(adds, ignore_errors=True)
    os.makedirs(adds)
    names = []
    for i in range(20):
        name = "追加%02d.txt" % i
        with open(os.path.join(adds, name), "wb") as f:
            f.write(("small file %d\n" % i).encode() * 200)
        names.append(name)
    def in_process(ms, text):
        """The calls with their library loads, by the program's own clock:
        Wine's start-up, taken off the wall time, varies by a second here."""
        return (sum(ms) + sum(float(x) for x in re.findall(r"load_ms=([\d.]+)", text))) / 1000

    archive = os.path.join(out, "append.zip")
    creates, totals, sums, medians, peaks, writebacks, ratios = [], [], [], [], [], [], []
    for _ in range(repeat):
        if os.path.exists(archive):
            os.unlink(archive)
        wall, ms, peak, text = wine.zipcall([zip_command(archive, base, item) + b' "extra"'], out)
        creates.append(wall - startup)
        create_calls = in_process(ms, text)
        # The first append flushes the archive to disk before it removes its
        # rollback file, and with it whatever of the new archive the system
        # has not yet written back: that belongs to neither call, so it is
        # done here and shown apart.
        t = time.perf_counter()
        fd = os.open(archive, os.O_RDONLY)
        os.fsync(fd)
        os.close(fd)
        writebacks.append(time.perf_counter() - t)
        wall, ms, peak, text = wine.zipcall([zip_command(archive, adds, n) for n in names], out)
        seven_zip_test(archive)
        totals.append(wall - startup)
        ratios.append((in_process(ms, text), create_calls))
        sums.append(sum(ms))
        medians.append(statistics.median(ms))
        peaks.append(peak)
    create, appends = statistics.median(creates), statistics.median(totals)
    print("append case: archive of %.1f MB made in %.2f s (one call, Wine start-up taken off; median of %d: %s)"
          % (os.path.getsize(archive) / MB, create, repeat, " ".join("%.2f" % c for c in creates)))
    print("20 appends, one call each: %.2f s in one process (Wine start-up taken off); calls %.0f ms in all, "
          "%.1f ms median, peak %.1f MB (medians of %d)" % (appends, statistics.median(sums),
                                                              statistics.median(medians), max(peaks) / MB, repeat))
    print("  rounds: appends %s s; calls %s ms; writeback of the new archive before them %s s (not counted)"
          % (" ".join("%.2f" % t for t in totals), " ".join("%.0f" % t for t in sums),
             " ".join("%.2f" % t for t in writebacks)))
    print("  by the program's clock (calls and library loads): creation %s s; 20 appends %s s"
          % (" ".join("%.2f" % r[1] for r in ratios), " ".join("%.2f" % r[0] for r in ratios)))
    print("  wall times, Wine start-up taken off: appends / creation = %.1f%%" % (100.0 * appends / create))
    print("target: appends / creation = %.1f%% (< 15%%; by the program's clock, median of the rounds' ratios)"
          % (100.0 * statistics.median(r[0] / r[1] for r in ratios)))


def many_entries(wine, out, repeat, count=50000):
    """One small file added to an archive of count small entries: ours reads
    every old local header first; 7z a rewrites the archive."""
    print()
    made = os.path.join(out, "many-made.zip")
    with zipfile.ZipFile(made, "w", zipfile.ZIP_DEFLATED) as z:
        for i in range(count):
            z.writestr("d%03d/file%05d.txt" % (i % 200, i), b"entry %d\n" % i * 20)
    add = os.path.join(out, "many-add")
    os.makedirs(add, exist_ok=True)
    with open(os.path.join(add, "added.txt"), "wb") as f:
        f.write(b"added\n" * 100)
    ours, seven = [], []
    for _ in range(repeat):
        archive = os.path.join(out, "many.zip")
        shutil.copyfile(made, archive)
        _, ms, _, _ = wine.zipcall([zip_command(archive, add, "added.txt")], out)
        ours.append(ms[0] / 1000)  # the call's own clock: Wine's start-up here varies by seconds
        seven_zip_test(archive)
        shutil.copyfile(made, archive)
        wall, _ = measured(["7z", "a", "-tzip", "-mx=5", archive, os.path.join(add, "added.txt")])
        seven.append(wall)
    print("append one file to %d entries (%.1f MB), median of %d:" % (count, os.path.getsize(made) / MB, repeat))
    print("  %-40s %7.3f s" % ("zip32j, the Zip call", statistics.median(ours)))
    print("  %-40s %7.3f s" % ("7z a -tzip -mx=5", statistics.median(seven)))


def password_forms(wine, corpus, out, startup, repeat):
    """The main corpus with a password, traditional and AES-256, ours and 7z's
    in turns, so a busy machine weighs on both forms alike."""
    password = "Tarnel-bench-pw"
    base, item = os.path.dirname(corpus), os.path.basename(corpus)
    forms = [("traditional", b"-qrSP " + password.encode(), "-mem=ZipCrypto"),
             ("AES-256", b"-qrSAP " + password.encode(), "-mem=AES256")]
    results = {}
    for _ in range(repeat):
        for name, options, method in forms:
            archive = os.path.join(out, "pw-%s.zip" % name)
            if os.path.exists(archive):
                os.unlink(archive)
            wall, _, peak, _ = wine.zipcall([zip_command(archive, base, item, options)], out)
            seven_zip_test(archive, password)
            results.setdefault(("ours", name), []).append((wall - startup, os.path.getsize(archive), peak))
            a = os.path.join(out, "pw-7z-%s.zip" % name)
            if os.path.exists(a):
                os.unlink(a)
            w, rss = measured(["7z", "a", "-tzip", "-mx=5", "-mmt=2", method, "-p" + password, a, corpus])
            seven_zip_test(a, password)
            results.setdefault(("7z", name), []).append((w, os.path.getsize(a), rss))
    print()
    print("main corpus with a password (Wine start-up of %.2f s taken off ours; median of %d)" % (startup, repeat))
    print("%-34s %9s %10s %9s" % ("tool, form", "wall s", "size MB", "peak MB"))
    med = {}
    for key, runs in results.items():
        med[key] = (statistics.median(r[0] for r in runs), runs[-1][1], max(r[2] for r in runs))
        label = "zip32j" if key[0] == "ours" else "7z -tzip -mx=5 -mmt=2"
        print("%-34s %9.2f %10.2f %9.1f" % (label + ", " + key[1], med[key][0], med[key][1] / MB, med[key][2] / MB))
    for tool in ["ours", "7z"]:
        t = med[(tool, "AES-256")][0] / med[(tool, "traditional")][0]
        s = med[(tool, "AES-256")][1] / med[(tool, "traditional")][1]
        goal = tool == "ours"
        print(ratio_line("%s: time AES-256 / traditional" % tool, t, "<= 1.25" if goal else "peer"))
        print(ratio_line("%s: size AES-256 / traditional" % tool, s, "<= 1.001" if goal else "peer"))


if __name__ == "__main__":
    main()
