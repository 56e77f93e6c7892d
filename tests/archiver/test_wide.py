"""zip32j.dll's wide exports, ZipW and ZipWithProgressW: any name the file
system holds, as item, inside a folder, as base folder, archive folder and
archive name, read back by zipfile, 7z and bsdtar; one name form per call;
passwords; and the ANSI exports still giving today's bytes."""

import hashlib
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ziptest import run_zip, win

# --- golden ---
# Today's command lines through Zip must keep giving the same archives. The
# hashes were taken with the library before the wide exports existed, over a
# fixture fixed to the byte (contents, times, permissions). DOS date and time
# are local time, so they are zeroed before hashing: the fixture must not
# depend on the machine's time zone; the Unix time field stays in.
GOLDEN_TIME = 1700000000  # 2023-11-14, UTC


def golden_fixture(top):
    """(base, archive folder): a folder of code page 932 names, 表 and ソ with
    their 0x5C trail bytes, an empty file and folder, data that will not
    shrink and a file of several pieces."""
    text = b"".join(b"%06d line of golden text, %d\r\n" % (i, i * 7919 % 1013) for i in range(80000))
    files = {
        "資料/表ソ能.txt": text[:60000],
        "資料/ソース/a.txt": b"hello",
        "資料/zero.bin": b"",
        "資料/noise.bin": random.Random(7).randbytes(120000),
        "資料/big.txt": text[:2400000],
        "単独.txt": b"single file\r\n" * 100,
    }
    base = os.path.join(top, "src")
    for rel, data in files.items():
        path = os.path.join(base, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        os.chmod(path, 0o644)
    os.makedirs(os.path.join(base, "資料", "空"))
    for root, dirs, names in os.walk(base, topdown=False):
        for n in names + dirs:
            os.utime(os.path.join(root, n), (GOLDEN_TIME, GOLDEN_TIME))
        os.chmod(root, 0o755)
    out = os.path.join(top, "出力表")
    os.makedirs(out)
    return base, out


def golden_commands(base, out):
    """(archive, command line) in order; the last two add to the first archive."""
    def line(options, archive, item):
        return (b"%s \"%s\" \"%s\\\" \"%s\"" % (options, win(os.path.join(out, archive)), win(base),
                                                item.encode("cp932")))
    return [("新規.zip", line(b"-qrS", "新規.zip", "資料")),
            ("utf8.zip", line(b"-qrSU", "utf8.zip", "資料")),
            ("新規.zip", line(b"-qrS", "新規.zip", "単独.txt")),            # appended in place
            ("新規.zip", line(b"-qrS", "新規.zip", "資料\\表ソ能.txt"))]  # one entry replaced: rewritten


def normalized_hash(path):
    """SHA-256 of an archive with every DOS date and time zeroed."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    end = data.rindex(b"PK\x05\x06")
    count = int.from_bytes(data[end + 10:end + 12], "little")
    at = int.from_bytes(data[end + 16:end + 20], "little")
    for _ in range(count):
        local = int.from_bytes(data[at + 42:at + 46], "little")
        data[local + 10:local + 14] = bytes(4)
        data[at + 12:at + 16] = bytes(4)
        at += 46 + sum(int.from_bytes(data[at + k:at + k + 2], "little") for k in (28, 30, 32))
    return hashlib.sha256(data).hexdigest()


def golden_hashes(top, dll=None):
    """The hash of each archive after each command, run through Zip."""
    base, out = golden_fixture(top)
    hashes = []
    for archive, line in golden_commands(base, out):
        r = run_zip(line, dll=dll)
        if r.code != 0:
            raise AssertionError(r.text)
        hashes.append(normalized_hash(os.path.join(out, archive)))
    return hashes


GOLDEN = ["3d9e6bcc7ffd1afdcde23ee70e02ef4ab84380897489f9939683e60742051476",
          "3caed683ba9d036d2b76bb3a0796e1752d0a95b171e728ed300a689b4f1dd7dd",
          "ac03a79dc15288bb463f4e7ee28f36abae9608d2978a8be9a8598bac9b731d3d",
          "7e18283b087be91827218a6ecc33baf533cc4a009e309c6905eab012aeae8bab"]
# --- end of golden ---
