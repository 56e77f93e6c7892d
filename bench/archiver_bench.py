#!/usr/bin/env python3
"""Benchmark of our zip32j.dll against 7-Zip and Python's zipfile.

    bench/archiver_bench.py [--work DIR] [--build DIR]

Makes (once, then reuses) a reproducible corpus of about 250 MB in 7,000+
files: generated text and source code, Windows binaries from the installed
Wine, already-compressed data, Japanese names, deep folders. Then, in one run:
our archiver through Zip under Wine (Wine's start-up measured separately and
taken off), 7z a -tzip -mx=5 with 1 and 2 threads, Python's zipfile at level
6; wall time, archive size, peak memory and the ratios to ours. Then the
append case: a 150 MB archive, and 20 small files added one call at a time.
Every archive is checked with 7z t.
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

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)
CORPUS_VERSION = "corpus-v1"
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


def zip_command(archive, base, item):
    return b'-qrS "%s" "%s\\" "%s"' % (win(archive), win(base), item.encode("cp932"))


def measured(args, env=None):
    """Wall time and peak resident memory of one command and its children."""
    probe = ("import resource,subprocess,sys,time;t=time.perf_counter();"
             "r=subprocess.run(sys.argv[1:],stdout=subprocess.DEVNULL,stderr=subprocess.DEVNULL);"
             "print(time.perf_counter()-t,resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss,r.returncode)")
    out = subprocess.run([sys.executable, "-c", probe] + args, env=env, stdout=subprocess.PIPE, check=True)
    wall, rss, rc = out.stdout.split()
    if int(rc) != 0:
        raise SystemExit("failed: %s" % " ".join(args))
    return float(wall), int(rss) * 1024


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

    def startup(self):
        """Wine's own cost for one process that loads the library and calls nothing heavy."""
        times = []
        for _ in range(5):
            t = time.perf_counter()
            subprocess.run([self.run, self.prefix, os.path.join(self.bin, "zipcall.exe"), "--version"],
                           stdout=subprocess.DEVNULL, check=True)
            times.append(time.perf_counter() - t)
        return statistics.median(times)


def seven_zip_test(archive):
    p = subprocess.run(["7z", "t", archive], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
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


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--work", default="/tmp/tarnel-bench")
    ap.add_argument("--build", default=os.path.join(TOP, "build"))
    ap.add_argument("--repeat", type=int, default=2, help="runs per tool; the fastest counts (the machine may be shared)")
    args = ap.parse_args()

    wine = Wine(args.build)
    if not os.path.exists(os.path.join(wine.bin, "zipcall.exe")):
        raise SystemExit("build first: ./scripts/build")
    t = time.perf_counter()
    corpus = make_corpus(args.work)
    files, size = tree_size(corpus)
    print("corpus: %d files, %.1f MB (%s, made or found in %.0f s)" % (files, size / MB, corpus, time.perf_counter() - t))
    out = os.path.join(args.work, "out")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    base, item = os.path.dirname(corpus), os.path.basename(corpus)

    # Warm the file cache and Wine so every tool meets the same conditions.
    subprocess.run(["tar", "cf", "/dev/null", corpus], stderr=subprocess.DEVNULL)
    startup = wine.startup()

    runs = {}

    def best(name, fn):
        for _ in range(args.repeat):
            wall, size, peak, note = fn()
            if name not in runs or wall < runs[name][0]:
                runs[name] = (wall, size, max(peak, runs.get(name, (0, 0, 0))[2]), note)
            else:
                runs[name] = runs[name][:2] + (max(peak, runs[name][2]),) + runs[name][3:]

    def ours():
        archive = os.path.join(out, "ours.zip")
        if os.path.exists(archive):
            os.unlink(archive)
        wall, ms, peak, _ = wine.zipcall([zip_command(archive, base, item)], out)
        seven_zip_test(archive)
        return wall - startup, os.path.getsize(archive), peak, "call %.2f s; Wine start-up %.2f s taken off" % (
            ms[0] / 1000, startup)

    def seven(threads):
        def run():
            a = os.path.join(out, "7z-mmt%d.zip" % threads)
            if os.path.exists(a):
                os.unlink(a)
            w, rss = measured(["7z", "a", "-tzip", "-mx=5", "-mmt=%d" % threads, a, corpus])
            seven_zip_test(a)
            return w, os.path.getsize(a), rss, ""
        return run

    def python_zip():
        a = os.path.join(out, "python.zip")
        w, rss = measured([sys.executable, "-c", PY_ZIP, base, item, a])
        seven_zip_test(a)
        return w, os.path.getsize(a), rss, ""

    order = [("zip32j (Zip under Wine)", ours), ("7z -tzip -mx=5 -mmt=1", seven(1)),
             ("7z -tzip -mx=5 -mmt=2", seven(2)), ("Python zipfile, level 6", python_zip)]
    for name, fn in order:
        best(name, fn)
    rows = [(name,) + runs[name] for name, _ in order]

    ours = rows[0]
    print()
    print("%-26s %9s %10s %9s %9s %9s  %s" % ("tool", "wall s", "size MB", "peak MB", "time/ours", "size/ours", "note"))
    for name, w, s, m, note in rows:
        print("%-26s %9.2f %10.2f %9.1f %9.2f %9.3f  %s" % (name, w, s / MB, m / MB, w / ours[1], s / ours[2], note))
    seven2 = rows[2]
    print()
    print("targets: time ours/7z-mmt2 = %.2f (<= 0.60), size ours/7z-mmt2 = %.3f (<= 1.02), peak %.1f MB (< 64)"
          % (ours[1] / seven2[1], ours[2] / seven2[2], ours[3] / MB))

    # Append case: a 150 MB archive (the corpus and some incompressible data),
    # then 20 small files added one call at a time.
    print()
    extra = os.path.join(args.work, "extra")
    if not os.path.exists(os.path.join(extra, "data.bin")):
        os.makedirs(extra, exist_ok=True)
        with open(os.path.join(extra, "data.bin"), "wb") as f:
            f.write(random.Random(7).randbytes(36 * MB))
    archive = os.path.join(out, "append.zip")
    create = None
    for _ in range(args.repeat):
        if os.path.exists(archive):
            os.unlink(archive)
        wall, ms, peak, _ = wine.zipcall([zip_command(archive, base, item) + b' "extra"'], out)
        create = min(create or wall, wall - startup)
    print("append case: archive of %.1f MB made in %.2f s (one call, Wine start-up taken off)"
          % (os.path.getsize(archive) / MB, create))
    small = os.path.join(args.work, "small")
    shutil.rmtree(small, ignore_errors=True)
    os.makedirs(small)
    names = []
    for i in range(20):
        name = "追加%02d.txt" % i
        with open(os.path.join(small, name), "wb") as f:
            f.write(("small file %d\n" % i).encode() * 200)
        names.append(name)
    wall, ms, peak, _ = wine.zipcall([zip_command(archive, small, n) for n in names], out)
    appends = wall - startup
    seven_zip_test(archive)
    print("20 appends, one call each: %.2f s in one process (Wine start-up taken off); calls %.0f ms in all, "
          "%.1f ms median, peak %.1f MB" % (appends, sum(ms), statistics.median(ms), peak / MB))
    print("target: appends / creation = %.1f%% (< 15%%)" % (100.0 * appends / create))


if __name__ == "__main__":
    main()
