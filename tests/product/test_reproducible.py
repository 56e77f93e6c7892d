#!/usr/bin/env python3
"""Two builds of the same sources give the same bytes: the sources are
copied to another folder and built there afresh, with the same configuration
as the build folder of this run; the three shipped binaries of both builds,
and the release packages made from each by scripts/package, must have the
same SHA-256. The second build sits at other paths and is made at another
time, so a build path or a time in a binary or the package shows here."""
import argparse
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

BINARIES = ("Tarnel.exe", "Hobrin.dll", "zip32j.dll")
TARGETS = ("Tarnel", "Hobrin", "zip32j", "help_page", "zipcall")


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def cache(build, key):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.match(r"%s:[A-Z]+=(.*)$" % re.escape(key), line.rstrip("\n"))
            if m:
                return m.group(1)
    return ""


def sources(top):
    """The files of the working tree that git knows or would take (uncommitted
    changes included), or every file but builds and fetched sources."""
    r = subprocess.run(["git", "-C", top, "ls-files", "-z", "-co", "--exclude-standard"], capture_output=True)
    if r.returncode == 0:
        return [p for p in r.stdout.decode().split("\0") if p and os.path.isfile(os.path.join(top, p))]
    files = []
    for root, dirs, names in os.walk(top):
        rel = os.path.relpath(root, top)
        dirs[:] = [d for d in dirs if not (rel == "." and (d.startswith("build") or d in ("deps", "dist", ".git")))]
        files += [os.path.normpath(os.path.join(rel, n)) for n in names]
    return files


def package(top, build, dist, prefix, epoch):
    env = dict(os.environ, TARNEL_BUILD=build, TARNEL_DIST=dist, TARNEL_WINEPREFIX=prefix, SOURCE_DATE_EPOCH=epoch)
    r = subprocess.run([os.path.join(top, "scripts", "package"), "--no-build"], capture_output=True, text=True, env=env)
    print(r.stdout, r.stderr[-2000:])
    if r.returncode != 0:
        return None
    zips = [n for n in os.listdir(dist) if n.endswith(".zip")]
    return os.path.join(dist, zips[0]) if len(zips) == 1 else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--top", required=True)
    ap.add_argument("--build", required=True)
    args = ap.parse_args()
    failures = []

    work = tempfile.mkdtemp(prefix="tarnel-again-")
    top2 = os.path.join(work, "sources elsewhere")
    for rel in sources(args.top):
        os.makedirs(os.path.dirname(os.path.join(top2, rel)), exist_ok=True)
        shutil.copy2(os.path.join(args.top, rel), os.path.join(top2, rel))
    build2 = os.path.join(work, "another build")
    configure = ["cmake", "-S", top2, "-B", build2, "-G", "Ninja",
                 "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(top2, "cmake", "mingw-w64-x86_64.cmake"),
                 "-DCMAKE_BUILD_TYPE=" + (cache(args.build, "CMAKE_BUILD_TYPE") or "Release"),
                 "-DTARNEL_DEPS=" + cache(args.build, "TARNEL_DEPS")]
    r = subprocess.run(configure, capture_output=True, text=True)
    if r.returncode == 0:
        r = subprocess.run(["cmake", "--build", build2, "--target", *TARGETS], capture_output=True, text=True)
    if r.returncode != 0:
        print(r.stdout[-4000:], r.stderr[-4000:])
        print("FAIL: the second build")
        return 1

    for name in BINARIES:
        a, b = sha256(os.path.join(args.build, "bin", name)), sha256(os.path.join(build2, "bin", name))
        print("%s  %s\n%s  %s (second build)" % (a, name, b, name))
        if a != b:
            failures.append("%s differs between the two builds" % name)

    # The packages: the entries' time from the commit, the same for both.
    r = subprocess.run(["git", "-C", args.top, "log", "-1", "--format=%ct"], capture_output=True, text=True)
    epoch = r.stdout.strip() if r.returncode == 0 and r.stdout.strip().isdigit() else "1700000000"
    prefix = os.path.join(args.build, "wine", "prefix")
    zips = [package(args.top, args.build, os.path.join(work, "dist-1"), prefix, epoch),
            package(top2, build2, os.path.join(work, "dist-2"), prefix, epoch)]
    if None in zips:
        failures.append("scripts/package failed")
    else:
        a, b = sha256(zips[0]), sha256(zips[1])
        print("%s  %s\n%s  %s (second build)" % (a, os.path.basename(zips[0]), b, os.path.basename(zips[1])))
        if a != b:
            failures.append("the packages differ")
        with open(zips[0] + ".sha256") as f:
            if f.read() != "%s  %s\n" % (a, os.path.basename(zips[0])):
                failures.append("the .sha256 file does not hold the package's SHA-256 as sha256sum writes it")

    for f in failures:
        print("FAIL:", f)
    if not failures:
        shutil.rmtree(work, ignore_errors=True)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
