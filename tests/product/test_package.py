#!/usr/bin/env python3
"""The release package: scripts/package (without building) writes
Tarnel-<version>-x64.zip and its .sha256; zipfile, 7z and bsdtar read it back;
it holds what ships and nothing from the tests, its entries at the time of the
commit; unpacked into a fresh folder, the program starts there under Wine, its
main window comes up and a drop packs a folder."""
import argparse
import hashlib
import os
import re
import subprocess
import sys
import tempfile
import zipfile

FAILURES = []


def check(cond, what):
    if not cond:
        FAILURES.append(what)
        print("FAIL:", what)


def win(path):
    return "Z:" + path.replace("/", "\\")


def version(top):
    text = open(os.path.join(top, "res", "Version.h")).read()
    return ".".join(re.search(r"#define TARNEL_VERSION_%s (\d+)" % p, text).group(1)
                    for p in ("MAJOR", "MINOR", "PATCH"))


def names_7z(path):
    r = subprocess.run(["7z", "l", "-ba", "-slt", path], capture_output=True, text=True)
    check(r.returncode == 0, "7z lists the package")
    return {l[7:].replace("\\", "/") for l in r.stdout.splitlines() if l.startswith("Path = ")}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--top", required=True)
    ap.add_argument("--build", required=True)
    args = ap.parse_args()
    ver = version(args.top)
    name = "Tarnel-%s-x64" % ver
    work = tempfile.mkdtemp(prefix="tarnel-package-")
    dist = os.path.join(work, "dist")

    epoch = 1700000000  # 2023-11-14 22:13:20 UTC
    r = subprocess.run([os.path.join(args.top, "scripts", "package"), "--no-build"], capture_output=True, text=True,
                       env=dict(os.environ, TARNEL_BUILD=args.build, TARNEL_DIST=dist, SOURCE_DATE_EPOCH=str(epoch),
                                TZ="Asia/Tokyo"))
    print(r.stdout, r.stderr)
    check(r.returncode == 0, "scripts/package succeeds")
    check(sorted(os.listdir(dist)) == [name + ".zip", name + ".zip.sha256"] if os.path.isdir(dist) else False,
          "dist holds %s.zip and its .sha256 only" % name)
    package = os.path.join(dist, name + ".zip")
    if FAILURES:
        return 1
    with open(package, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    with open(package + ".sha256", "rb") as f:
        check(f.read() == ("%s  %s.zip\n" % (digest, name)).encode(), "the .sha256 file is the package's, as sha256sum writes it")
    r = subprocess.run(["sha256sum", "-c", name + ".zip.sha256"], cwd=dist, capture_output=True, text=True)
    check(r.returncode == 0, "sha256sum -c confirms the package")

    shipped = ["Tarnel.exe", "Hobrin.dll", "zip32j.dll", "Tarnel.html", "README-ja.txt", "README-en.txt",
               "LICENSES/Tarnel.txt", "LICENSES/zlib.txt", "LICENSES/libdeflate.txt",
               "LICENSES/mingw-w64-runtime.txt", "LICENSES/gcc-runtime.txt"]
    expected = {name + "/", name + "/LICENSES/"} | {name + "/" + f for f in shipped}
    with zipfile.ZipFile(package) as z:
        check(z.testzip() is None, "zipfile reads every entry back")
        got = set(z.namelist())
        check(got == expected, "the package holds what ships: %s" % sorted(got ^ expected))
        # The commit's time in UTC, whatever the zone of the machine that packs.
        times = {i.date_time for i in z.infolist()}
        check(times == {(2023, 11, 14, 22, 13, 20)}, "every entry at the commit's time: %s" % sorted(times))
        for f in ("Tarnel.exe", "Hobrin.dll", "zip32j.dll", "Tarnel.html"):
            with open(os.path.join(args.build, "bin", f), "rb") as b:
                size = len(b.read())
            packed = z.getinfo(name + "/" + f).file_size
            if f == "Tarnel.html":
                check(packed == size, "the help page is the built one")
            else:
                check(0 < packed < size, "%s is the shipped binary, stripped (%d of %d bytes)" % (f, packed, size))
        ja = z.read(name + "/README-ja.txt")
        en = z.read(name + "/README-en.txt")
        check(ja.startswith(b"\xef\xbb\xbf") and "使い始める".encode() in ja, "Japanese read-me, marked UTF-8")
        for text, which in ((ja, "ja"), (en, "en")):
            check(ver.encode() in text, "read-me %s names version %s" % (which, ver))
            check(b"\n" in text and text.count(b"\r\n") == text.count(b"\n"), "read-me %s has CR LF lines" % which)
        ours = z.read(name + "/LICENSES/Tarnel.txt")
        with open(os.path.join(args.top, "LICENSE"), "rb") as f:
            check(ours == f.read().replace(b"\n", b"\r\n"), "Tarnel's own licence, LICENSE with CR LF lines")
        check(b"MIT License" in ours and "Copyright (C) 2024 Tarnel 開発チーム".encode() in ours,
              "Tarnel's licence: MIT, with the holder of the about box")
        for lic, mark in (("zlib", b"Jean-loup Gailly"), ("libdeflate", b"Permission is hereby granted"),
                          ("mingw-w64-runtime", b"winpthreads"), ("gcc-runtime", b"GCC RUNTIME LIBRARY EXCEPTION")):
            check(mark in z.read(name + "/LICENSES/%s.txt" % lic), "licence of %s" % lic)
    check(names_7z(package) == {n.rstrip("/") for n in expected}, "7z lists the same entries")
    r = subprocess.run(["7z", "t", package], capture_output=True, text=True)
    check(r.returncode == 0 and "Everything is Ok" in r.stdout, "7z tests the package")
    r = subprocess.run(["bsdtar", "-tf", package], capture_output=True, text=True)
    check(r.returncode == 0 and set(r.stdout.split("\n")) - {""} == expected, "bsdtar lists the same entries")

    # Unpacked anywhere, it runs: a folder with a blank and Japanese in its name.
    unpacked = os.path.join(work, "展開 先")
    with zipfile.ZipFile(package) as z:
        z.extractall(unpacked)
    prog = os.path.join(unpacked, name)
    src = os.path.join(work, "資料 表")
    files = {"報告書.txt": "本文\r\n".encode("cp932") * 100, "下/ソース.c": b"int x;\n" * 500, "空.txt": b""}
    for rel, data in files.items():
        os.makedirs(os.path.dirname(os.path.join(src, rel)), exist_ok=True)
        with open(os.path.join(src, rel), "wb") as f:
            f.write(data)
    out = os.path.join(work, "out")
    os.makedirs(out)
    ini = "[Main]\r\nOutputMode=1\r\nOutDir=%s\r\nSingles=1\r\nAutoFinish=1\r\nMsg=0\r\nTray=0\r\n" % win(out)
    with open(os.path.join(prog, "Tarnel.ini"), "wb") as f:
        f.write(ini.encode("cp932"))
    r = subprocess.run([os.path.join(args.top, "scripts", "wine-run"), os.path.join(args.build, "wine", "package"),
                        os.path.join(args.build, "tests", "bin", "package_driver.exe"),
                        win(os.path.join(prog, "Tarnel.exe")), win(src)],
                       capture_output=True, text=True, errors="replace")
    print(r.stdout, r.stderr[-2000:])
    check(r.returncode == 0, "the unpacked program starts, shows its main window and packs a dropped folder")
    archive = os.path.join(out, "資料 表.zip")
    check(os.path.exists(archive), "the drop made its archive")
    if os.path.exists(archive):
        with zipfile.ZipFile(archive) as z:
            got = {}
            for info in z.infolist():
                n = info.filename if info.flag_bits & 0x800 else info.filename.encode("cp437").decode("cp932")
                got[n] = None if n.endswith("/") else z.read(info)
        want = {"資料 表/": None, "資料 表/下/": None}
        want.update({"資料 表/" + k: v for k, v in files.items()})
        check(got == want, "the archive holds the folder: %s" % sorted(set(got) ^ set(want)))
        r = subprocess.run(["7z", "t", archive], capture_output=True, text=True)
        check(r.returncode == 0, "7z tests the dropped folder's archive")

    if not FAILURES:
        subprocess.run(["rm", "-rf", work])
    print("%d failures" % len(FAILURES))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
