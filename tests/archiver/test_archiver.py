"""zip32j.dll end to end: command lines as the program sends them, archives
read back by zipfile, 7z and bsdtar; appends and every failure path."""

import io
import os
import random
import sys
import time
import unittest
import zipfile
import zlib
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ziptest import (ArchiverCase, command, extracted_by_peers, extras, read_all, run_program, run_zip, set_hidden,
                     snapshot, stored_name, win)

TEXT = b"".join(b"line %d of the sample text\r\n" % i for i in range(20000))


class Tree(ArchiverCase):
    """A folder with Japanese names (表 and ソ carry a 0x5C trail byte), an empty
    folder, a zero-byte file, a hidden file and an incompressible file."""

    def setUp(self):
        super().setUp()
        self.base = self.path("src")
        self.files = {
            "写真/表ソ能.txt": TEXT,
            "写真/ソース/a.txt": b"hello",
            "写真/zero.bin": b"",
            "写真/noise.bin": os.urandom(300000),
            "写真/.dotfile": b"dot",
            "写真/隠し.txt": b"hidden",
        }
        for rel, data in self.files.items():
            self.write(os.path.join("src", rel), data)
        os.makedirs(self.path("src", "写真", "空"))
        set_hidden(self.path("src", "写真", "隠し.txt"))
        self.folders = {"写真/", "写真/ソース/", "写真/空/"}

    def pack(self, options=b"-qrS", password=None, archive=None):
        archive = archive or self.path("out", "写真.zip")
        os.makedirs(os.path.dirname(archive), exist_ok=True)
        r = run_zip(command(archive, self.base, "写真", options, password))
        return archive, r


class PackTest(Tree):
    def test_folder_round_trip(self):
        archive, r = self.pack()
        self.assertEqual(r.code, 0, r.text)
        got = read_all(archive)
        expected = {name: data for name, data in self.files.items()}
        expected.update({f: None for f in self.folders})
        self.assertEqual(got, expected)
        names = self.assertReadable(archive)
        # bsdtar shows the Unicode names: it read the 0x7075 fields.
        self.assertIn("写真/表ソ能.txt", names)
        self.assertIn("写真/空/", names)

        with zipfile.ZipFile(archive) as z:
            for info in z.infolist():
                name = stored_name(info)
                self.assertEqual(info.flag_bits & 0x800, 0, name)
                ex = extras(info.extra)
                self.assertIn(0x5455, ex, name)
                mtime = int.from_bytes(ex[0x5455][1:5], "little")
                source = os.path.join(self.base, name.rstrip("/"))
                self.assertAlmostEqual(mtime, os.stat(source).st_mtime, delta=1)
                dos = time.mktime(info.date_time + (0, 0, -1))
                self.assertAlmostEqual(dos, os.stat(source).st_mtime, delta=2)
                if name.isascii():
                    self.assertNotIn(0x7075, ex, name)
                else:
                    self.assertEqual(ex[0x7075][5:].decode("utf-8"), name)
                if name.endswith("/"):
                    self.assertTrue(info.external_attr & 0x10, name)
            noise = z.getinfo("写真/noise.bin".encode("cp932").decode("cp437"))
            self.assertEqual(noise.compress_type, zipfile.ZIP_STORED)
            text = z.getinfo("写真/表ソ能.txt".encode("cp932").decode("cp437"))
            self.assertEqual(text.compress_type, zipfile.ZIP_DEFLATED)
            self.assertLess(text.compress_size, len(TEXT) // 5)

    def test_hidden_and_system_only_with_S(self):
        archive, r = self.pack(options=b"-qr")
        self.assertEqual(r.code, 0, r.text)
        got = set(read_all(archive))
        self.assertNotIn("写真/隠し.txt", got)
        self.assertNotIn("写真/.dotfile", got)
        self.assertIn("写真/表ソ能.txt", got)

    def test_without_r_only_the_folder(self):
        archive, r = self.pack(options=b"-qS")
        self.assertEqual(r.code, 0, r.text)
        self.assertEqual(set(read_all(archive)), {"写真/"})

    def test_option_forms(self):
        cases = [b"-q -r -S", b"-S -rq", b"-qrS"]
        for i, options in enumerate(cases):
            with self.subTest(options=options):
                archive, r = self.pack(options=options, archive=self.path("o%d" % i, "a.zip"))
                self.assertEqual(r.code, 0, r.text)
                self.assertIn("写真/隠し.txt", read_all(archive))
        # Separate -P with the password as the next word.
        archive = self.path("sep", "a.zip")
        os.makedirs(os.path.dirname(archive))
        line = b'-q -r -S -P pw "' + win(archive) + b'" "' + win(self.base) + b'\\" "\x8e\xca\x90\x5e"'
        r = run_zip(line)
        self.assertEqual(r.code, 0, r.text)
        self.assertEqual(read_all(archive, pwd=b"pw")["写真/ソース/a.txt"], b"hello")

    def test_passwords(self):
        for i, password in enumerate(["secret", "pa ss", 'a"b', "表ソ能パス", ' "x" ']):
            with self.subTest(password=password):
                archive, r = self.pack(password=password.encode("cp932"), archive=self.path("p%d" % i, "a.zip"))
                self.assertEqual(r.code, 0, r.text)
                pwd = password.encode("cp932")
                got = read_all(archive, pwd=pwd)
                self.assertEqual(got["写真/表ソ能.txt"], TEXT)
                self.assertEqual(got["写真/zero.bin"], b"")
                self.assertReadable(archive, password)
                with zipfile.ZipFile(archive) as z:
                    for info in z.infolist():
                        self.assertEqual(bool(info.flag_bits & 1), not info.is_dir(), stored_name(info))
                    self.assertWrongPasswordFails(z, "写真/ソース/a.txt".encode("cp932").decode("cp437"), b"hello")

    def test_encryption_headers_are_random(self):
        one, r1 = self.pack(password=b"pw", archive=self.path("r1", "a.zip"))
        two, r2 = self.pack(password=b"pw", archive=self.path("r2", "a.zip"))
        self.assertEqual((r1.code, r2.code), (0, 0))
        with open(one, "rb") as a, open(two, "rb") as b:
            self.assertNotEqual(a.read(), b.read())

    def test_drive_root_base_and_nested_item(self):
        # A base of just "Z:\" with the item below it, as for a drive root.
        archive = self.path("root.zip")
        item = os.path.relpath(os.path.join(self.base, "写真", "ソース"), "/").replace("/", "\\")
        line = b'-qrS "' + win(archive) + b'" "Z:\\" "' + item.encode("cp932") + b'"'
        r = run_zip(line)
        self.assertEqual(r.code, 0, r.text)
        prefix = item.replace("\\", "/")
        self.assertEqual(read_all(archive), {prefix + "/": None, prefix + "/a.txt": b"hello"})

    def test_archive_inside_the_packed_folder_is_left_out(self):
        archive = self.path("src", "写真", "中.zip")
        for attempt in range(2):  # new, then every entry replaced
            r = run_zip(command(archive, self.base, "写真"))
            self.assertEqual(r.code, 0, r.text)
            got = read_all(archive)
            self.assertNotIn("写真/中.zip", got)
            self.assertEqual(got["写真/表ソ能.txt"], TEXT)
        self.assertEqual([n for n in os.listdir(self.path("src", "写真")) if n.endswith((".tmp", ".rollback"))], [])

    def test_single_file_item(self):
        archive = self.path("one.zip")
        r = run_zip(command(archive, os.path.join(self.base, "写真"), "表ソ能.txt"))
        self.assertEqual(r.code, 0, r.text)
        self.assertEqual(read_all(archive), {"表ソ能.txt": TEXT})
        self.assertEqual(self.assertReadable(archive), {"表ソ能.txt"})


class AppendTest(Tree):
    def test_append_keeps_old_entries_byte_for_byte(self):
        archive = self.path("out", "all.zip")
        os.makedirs(self.path("out"))
        self.write("src/後から.txt", b"later" * 1000)
        r = run_zip(command(archive, self.base, "写真"))
        self.assertEqual(r.code, 0, r.text)
        with open(archive, "rb") as f:
            before = f.read()
        with zipfile.ZipFile(archive) as z:
            entries_end = z.start_dir
        r = run_zip(command(archive, self.base, "後から.txt"))
        self.assertEqual(r.code, 0, r.text)
        with open(archive, "rb") as f:
            after = f.read()
        # The entries already there were neither moved nor recompressed.
        self.assertEqual(after[:entries_end], before[:entries_end])
        got = read_all(archive)
        self.assertEqual(got["後から.txt"], b"later" * 1000)
        self.assertEqual(got["写真/表ソ能.txt"], TEXT)
        self.assertReadable(archive)

    def test_same_name_is_replaced_others_copied_raw(self):
        archive = self.path("out", "all.zip")
        os.makedirs(self.path("out"))
        self.write("src/メモ.txt", b"old")
        r = run_zip(command(archive, self.base, "写真"), command(archive, self.base, "メモ.txt"))
        self.assertEqual(r.rcs, [0, 0], r.text)
        with zipfile.ZipFile(archive) as z:
            raw_before = {stored_name(i): raw_data(archive, i) for i in z.infolist()}
        self.write("src/メモ.txt", b"new text")
        r = run_zip(command(archive, self.base, "メモ.txt"))
        self.assertEqual(r.code, 0, r.text)
        got = read_all(archive)
        self.assertEqual(got["メモ.txt"], b"new text")
        self.assertEqual(len(got), len(self.files) + len(self.folders) + 1)
        with zipfile.ZipFile(archive) as z:
            for info in z.infolist():
                name = stored_name(info)
                if name != "メモ.txt":
                    self.assertEqual(raw_data(archive, info), raw_before[name], name)
        self.assertReadable(archive)
        self.assertEqual(sorted(os.listdir(self.path("out"))), ["all.zip"])

    def test_same_name_replaced_whatever_its_case_and_stored_form(self):
        def unicode_path(stored, name):
            body = b"\x01" + zlib.crc32(stored).to_bytes(4, "little") + name.encode("utf-8")
            return b"\x75\x70" + len(body).to_bytes(2, "little") + body

        cases = [
            # (name, stored name, flags, extra field, name of the new file)
            ("ASCII, other case", b"Readme.TXT", 0, b"", "readme.txt"),
            ("UTF-8, full-width letters in other case", "Ｒｅａｄ.txt".encode("utf-8"), 0x800, b"", "ｒｅａｄ.txt"),
            ("Unicode Path field", b"other.txt", 0, unicode_path(b"other.txt", "表ソ能.txt"), "表ソ能.txt"),
            ("code page 932, 0x5C trail bytes", "表ソ能.txt".encode("cp932"), 0, b"", "表ソ能.txt"),
        ]
        archive, folder = self.path("made.zip"), self.path("new")
        os.makedirs(folder)
        for name, stored, flags, extra, new in cases:
            with self.subTest(case=name):
                with zipfile.ZipFile(archive, "w") as z:
                    z.writestr("keep.txt", b"kept")
                    z.writestr(RawName(stored, flags, extra), b"old")
                self.write(os.path.join("new", new), b"new data")
                r = run_zip(command(archive, folder, new))
                self.assertEqual(r.code, 0, r.text)
                self.assertEqual(read_all(archive), {"keep.txt": b"kept", new: b"new data"})
                with zipfile.ZipFile(archive) as z:
                    self.assertEqual(len(z.infolist()), 2)  # the old entry is gone, not merely shadowed
                os.unlink(archive)
                os.unlink(os.path.join(folder, new))

    def test_append_to_archive_made_elsewhere(self):
        archive = self.path("other.zip")
        with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("readme.txt", b"made by another tool" * 50)
            z.writestr("dir/", b"")
            z.comment = b"kept comment"
        r = run_zip(command(archive, self.base, "写真"))
        self.assertEqual(r.code, 0, r.text)
        got = read_all(archive)
        self.assertEqual(got["readme.txt"], b"made by another tool" * 50)
        self.assertEqual(got["写真/表ソ能.txt"], TEXT)
        with zipfile.ZipFile(archive) as z:
            self.assertEqual(z.comment, b"kept comment")
        self.assertReadable(archive)

    def test_batch_into_one_encrypted_archive(self):
        archive = self.path("out", "batch.zip")
        os.makedirs(self.path("out"))
        for name in ["一.txt", "二.txt", "三.txt"]:
            self.write(os.path.join("src", name), name.encode("cp932") * 100)
        lines = [command(archive, self.base, n, password=b"pw") for n in ["写真", "一.txt", "二.txt", "三.txt"]]
        r = run_zip(*lines)
        self.assertEqual(r.rcs, [0, 0, 0, 0], r.text)
        got = read_all(archive, pwd=b"pw")
        self.assertEqual(got["二.txt"], "二.txt".encode("cp932") * 100)
        self.assertEqual(got["写真/表ソ能.txt"], TEXT)
        self.assertReadable(archive, "pw")


class Zip64Test(ArchiverCase):
    """An archive in the ZIP64 form (end records and extra fields), as past
    4 GiB or 65,535 entries, but small: zipfile writes it with its limits
    lowered. Ours appends to it and replaces in it; every reader agrees."""

    OLD = {"古い/大.txt": TEXT, "古い/小.txt": b"small", "置換.txt": b"old text", "末尾.bin": os.urandom(5000)}

    def zip64_archive(self, archive):
        with mock.patch.object(zipfile, "ZIP64_LIMIT", 1000), mock.patch.object(zipfile, "ZIP_FILECOUNT_LIMIT", 2):
            with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
                for name, data in self.OLD.items():
                    with z.open(name, "w", force_zip64=True) as f:
                        f.write(data)
        with open(archive, "rb") as f:
            raw = f.read()
        # Both ZIP64 end records, and offsets or sizes in the ZIP64 extra field of every entry.
        self.assertIn(b"PK\x06\x06", raw)
        self.assertIn(b"PK\x06\x07", raw)
        with zipfile.ZipFile(archive) as z:
            for info in z.infolist():
                if max(info.header_offset, info.file_size, info.compress_size) > 1000:
                    self.assertIn(0x0001, extras(info.extra), info.filename)

    def test_append_and_replace_in_a_zip64_archive(self):
        archive = self.path("zip64.zip")
        self.zip64_archive(archive)
        with open(archive, "rb") as f:
            before = f.read()
        with zipfile.ZipFile(archive) as z:
            entries_end = z.start_dir
        base = self.path("src")
        self.write("src/新しい.txt", b"appended" * 300)
        self.write("src/置換.txt", b"replaced")

        r = run_zip(command(archive, base, "新しい.txt"))
        self.assertEqual(r.code, 0, r.text)
        with open(archive, "rb") as f:
            self.assertEqual(f.read(entries_end), before[:entries_end])
        r = run_zip(command(archive, base, "置換.txt"))
        self.assertEqual(r.code, 0, r.text)

        expected = dict(self.OLD, **{"新しい.txt": b"appended" * 300, "置換.txt": b"replaced"})
        self.assertEqual(read_all(archive), expected)
        self.assertEqual(self.assertReadable(archive), set(expected))
        for name in ["古い/大.txt", "末尾.bin", "新しい.txt"]:
            with self.subTest(entry=name):
                self.assertEqual(extracted_by_peers(archive, name), (expected[name], expected[name]))


PIECE = 1024 * 1024  # the archiver's piece size


class RawName(zipfile.ZipInfo):
    """An entry whose name goes into the archive as these very bytes."""

    def __init__(self, raw, flags, extra):
        super().__init__(raw.decode("cp437"))
        self.raw, self.name_flags, self.extra = raw, flags, extra

    def _encodeFilenameFlags(self):  # zipfile sets flag_bits anew when it writes
        return self.raw, self.flag_bits | self.name_flags


def text_of(size, seed=1):
    """Source-like text that deflate shrinks well but not trivially."""
    rng = random.Random(seed)
    words = ["".join(rng.choice("etaoinshrdlucmfwyp") for _ in range(rng.randint(2, 9))) for _ in range(3000)]
    out, total = [], 0
    while total < size:
        line = " ".join(rng.choice(words) for _ in range(rng.randint(4, 14))) + ";\r\n"
        out.append(line)
        total += len(line)
    return "".join(out).encode("ascii")[:size]


def noise(size, seed=2):
    return random.Random(seed).randbytes(size)


def zlib_size(data):
    """Raw deflate size at zlib's level 6 in one stream: what the archiver wrote before."""
    c = zlib.compressobj(6, zlib.DEFLATED, -15)
    return len(c.compress(data) + c.flush())


class EngineTest(ArchiverCase):
    """Files cut into pieces deflated apart and joined into one stream, data
    that will not shrink stored, read back by zipfile, 7z and bsdtar."""

    # (name, data, expected method or None when either is right, no larger than zlib level 6 in one stream)
    CASES = [
        ("empty.txt", b"", zipfile.ZIP_STORED, False),
        ("one byte.txt", b"x", zipfile.ZIP_STORED, False),
        ("small.txt", text_of(3000), zipfile.ZIP_DEFLATED, True),
        ("one piece.txt", text_of(PIECE), zipfile.ZIP_DEFLATED, True),
        ("piece and a byte.txt", text_of(PIECE + 1), zipfile.ZIP_DEFLATED, True),
        ("two pieces less a byte.txt", text_of(2 * PIECE - 1), zipfile.ZIP_DEFLATED, True),
        ("two pieces.txt", text_of(2 * PIECE), zipfile.ZIP_DEFLATED, True),
        ("many pieces.txt", text_of(5 * PIECE + 12345), zipfile.ZIP_DEFLATED, True),
        ("zeros.bin", bytes(3 * PIECE + 7), zipfile.ZIP_DEFLATED, True),
        ("noise small.bin", noise(20000), zipfile.ZIP_STORED, False),
        ("noise sampled.bin", noise(200000), zipfile.ZIP_STORED, False),
        ("noise pieces.bin", noise(3 * PIECE + 100), zipfile.ZIP_STORED, False),
        ("text then noise.bin", text_of(PIECE) + noise(PIECE) + text_of(PIECE, 3), zipfile.ZIP_DEFLATED, True),
        ("noise then text.bin", noise(PIECE) + text_of(2 * PIECE), zipfile.ZIP_STORED, False),
        ("text ends in noise.bin", text_of(PIECE) + noise(PIECE // 2), zipfile.ZIP_DEFLATED, True),
        ("mostly noise.bin", text_of(PIECE + 30) + noise(4 * PIECE), None, False),
    ]

    def setUp(self):
        super().setUp()
        self.base = self.path("src")
        for name, data, _, _ in self.CASES:
            self.write(os.path.join("src", "in", name), data)

    def pack(self, archive, password=None, threads=None):
        pw = password.encode() if password else None
        r = run_zip(command(archive, self.base, "in", password=pw), threads=threads)
        self.assertEqual(r.code, 0, r.text)
        return archive

    def test_round_trips(self):
        for password in [None, "pw"]:
            archive = self.pack(self.path("a%s.zip" % bool(password)), password)
            got = read_all(archive, pwd=password.encode() if password else None)
            with zipfile.ZipFile(archive) as z:
                infos = {i.filename: i for i in z.infolist()}
            for name, data, method, not_larger in self.CASES:
                with self.subTest(password=password, case=name):
                    entry = "in/" + name
                    self.assertEqual(got[entry], data)
                    self.assertEqual(extracted_by_peers(archive, entry, password), (data, data))
                    info = infos[entry]
                    if method is not None:
                        self.assertEqual(info.compress_type, method)
                    overhead = 12 if password else 0
                    self.assertLessEqual(info.compress_size - overhead, len(data))  # never larger than a copy
                    if not_larger:  # a piece starts without the history before it: a few bytes each
                        self.assertLessEqual(info.compress_size - overhead, zlib_size(data) + 64 * (len(data) // PIECE))

    def test_same_output_whatever_the_thread_count(self):
        outputs = []
        for threads in [1, 2, 3, 8]:
            with open(self.pack(self.path("t%d.zip" % threads), threads=threads), "rb") as f:
                outputs.append(f.read())
        with open(self.pack(self.path("default.zip")), "rb") as f:
            outputs.append(f.read())
        self.assertEqual(len(set(outputs)), 1)
        self.assertEqual(read_all(self.path("t1.zip"))["in/many pieces.txt"], self.CASES[7][1])


class ListingTest(ArchiverCase):
    """Folders are listed on several threads; the entries keep one order: a
    folder before what it holds, names sorted without regard to case."""

    def test_entry_order_whatever_the_thread_count(self):
        base = self.path("src")
        files = []
        for top in ["b", "A", "c", "表"]:
            for sub in ["y", "X", "z"]:
                for name in ["2.txt", "1.txt"]:
                    files.append("tree/%s/%s/%s" % (top, sub, name))
            files.append("tree/%s/top.txt" % top)
        files += ["tree/Hidden/deep/inside.txt", "tree/last.txt"]
        for rel in files:
            self.write(os.path.join("src", rel), rel.encode())
        set_hidden(self.path("src", "tree", "Hidden"))

        def expected(hidden):
            paths = set()
            for rel in files:
                if rel.startswith("tree/Hidden/") and not hidden:
                    continue
                parts = rel.split("/")
                paths.update("/".join(parts[:i]) + "/" for i in range(1, len(parts)))
                paths.add(rel)
            # Sorted part by part, a folder's own entry first.
            return sorted(paths, key=lambda p: [part.upper() for part in p.rstrip("/").split("/")])

        for options, hidden in [(b"-qrS", True), (b"-qr", False)]:
            outputs = []
            for threads in [1, 2, 8]:
                archive = self.path("t%d%s.zip" % (threads, hidden))
                r = run_zip(command(archive, base, "tree", options), threads=threads)
                self.assertEqual(r.code, 0, r.text)
                with zipfile.ZipFile(archive) as z:
                    names = [stored_name(i) for i in z.infolist()]
                with self.subTest(threads=threads, hidden=hidden):
                    self.assertEqual(names, expected(hidden))
                with open(archive, "rb") as f:
                    outputs.append(f.read())
            self.assertEqual(len(set(outputs)), 1)

def raw_data(archive, info):
    """An entry's stored bytes (after its local header), as written."""
    with open(archive, "rb") as f:
        f.seek(info.header_offset)
        head = f.read(30)
        skip = 30 + int.from_bytes(head[26:28], "little") + int.from_bytes(head[28:30], "little")
        f.seek(info.header_offset + skip)
        return f.read(info.compress_size)


class FailureTest(Tree):
    """Every failure: a non-zero result, a reason, and the archive's folder
    exactly as it was (no half-written archive, no temporary file)."""

    def existing(self):
        out = self.path("out")
        os.makedirs(out, exist_ok=True)
        archive = os.path.join(out, "old.zip")
        r = run_zip(command(archive, self.base, "写真"))
        self.assertEqual(r.code, 0, r.text)
        self.write("src/新しい.txt", TEXT)
        self.write("src/big.bin", os.urandom(3 * 1024 * 1024))  # several pieces, stored again
        return archive

    def assertFailsUnchanged(self, folder, result):
        self.assertEqual(result.code, 1, result.text)
        self.assertEqual(result.rcs, [1], result.text)
        # A reason in words for the user, not an English code.
        self.assertFalse(result.outputs[0].isascii(), result.text)

    def test_failures_leave_existing_archive_unchanged(self):
        cases = [
            # (name, faults, item, the reason's start where the fault point must show)
            ("disk full at once", "write:0", "新しい.txt", None),
            ("disk full in the data", "write:20000", "新しい.txt", None),
            ("disk full in a big file", "write:2000000", "big.bin", None),
            ("disk full in the directory", "directory:1", "新しい.txt", None),
            ("source unreadable", "read:1", "新しい.txt", None),
            ("source shrinks", "short:2", "big.bin", None),
            ("flush fails", "flush:2", "新しい.txt", "書庫をディスクに書き出せません"),
            ("source missing", None, "無い.txt", None),
            ("replace: disk full", "write:5000", "写真", None),
            ("replace: flush fails", "flush:1", "写真", "書庫をディスクに書き出せません"),
            ("replace: rename fails", "rename:1", "写真", "書庫を所定の場所に置けません"),
            ("replace: source unreadable", "read:3", "写真", None),
            ("memory runs out handing work to the threads", "submit:1", "big.bin", None),
        ]
        for name, faults, item, reason in cases:
            with self.subTest(case=name):
                archive = self.existing()
                before = snapshot(self.path("out"))
                r = run_zip(command(archive, self.base, item), faults=faults)
                self.assertFailsUnchanged(self.path("out"), r)
                if reason:
                    self.assertTrue(r.outputs[0].startswith(reason), r.text)
                self.assertEqual(snapshot(self.path("out")), before)
                self.assertReadable(archive)
                os.unlink(archive)

    def test_bad_commands(self):
        archive = self.existing()
        before = snapshot(self.path("out"))
        a, b = win(archive), win(self.base) + b"\\"
        cases = [
            ("unknown option", b'-qrX "' + a + b'" "' + b + b'" "a"'),
            ("no item", b'-qrS "' + a + b'" "' + b + b'"'),
            ("no archive", b"-qrS"),
            ("empty line", b" "),
            ("unterminated quote", b'-qrS "' + a + b'" "' + b + b'" "\x8e\xca'),
            ("item leaves the base", b'-qrS "' + a + b'" "' + b + b'" "..\\src"'),
            ("password missing", b'-qrSP'),
            ("target not a zip", b'-qrS "' + win(self.path("src", "写真", "表ソ能.txt")) + b'" "' + b + b'" "' + "写真".encode("cp932") + b'"'),
        ]
        for name, line in cases:
            with self.subTest(case=name):
                src_before = snapshot(self.base)
                r = run_zip(line)
                self.assertFailsUnchanged(self.path("out"), r)
                self.assertEqual(snapshot(self.path("out")), before)
                self.assertEqual(snapshot(self.base), src_before)

    def test_reasons_name_what_failed(self):
        archive = self.existing()
        not_zip = self.path("src", "写真", "表ソ能.txt")
        cases = [
            # (name, command line, faults, words the reason must hold)
            ("missing item", command(archive, self.base, "無い.txt"), None,
             ["見つかりません", "無い.txt", "src"]),
            ("disk full", command(archive, self.base, "新しい.txt"), "write:0",
             ["書庫に書き込めません", "old.zip", "（"]),
            ("not a zip", command(not_zip, self.base, "写真"), None, ["ZIP 書庫ではない", "表ソ能.txt"]),
            ("unknown option", command(archive, self.base, "写真", options=b"-qrX"), None, ["-X"]),
        ]
        for name, line, faults, words in cases:
            with self.subTest(case=name):
                r = run_zip(line, faults=faults)
                self.assertEqual(r.rcs, [1], r.text)
                for w in words:
                    self.assertIn(w, r.outputs[0])

    def test_new_archive_failures_leave_nothing(self):
        out = self.path("new")
        os.makedirs(out)
        for faults in ["write:1000", "read:2", "rename:1"]:
            with self.subTest(faults=faults):
                r = run_zip(command(os.path.join(out, "n.zip"), self.base, "写真"), faults=faults)
                self.assertFailsUnchanged(out, r)
                self.assertEqual(os.listdir(out), [])

    def test_interrupted_append_is_rolled_back_next_time(self):
        archive = self.existing()
        before = snapshot(self.path("out"))
        # The write fails and so does putting the old directory back, as on a dying disk.
        r = run_zip(command(archive, self.base, "新しい.txt"), faults="write:20000,restore:1")
        self.assertEqual(r.code, 1, r.text)
        self.assertIn("old.zip.rollback", os.listdir(self.path("out")))
        r = run_zip(command(archive, self.base, "big.bin"))
        self.assertEqual(r.code, 0, r.text)
        self.assertEqual(sorted(os.listdir(self.path("out"))), ["old.zip"])
        got = read_all(archive)
        self.assertNotIn("新しい.txt", got)
        self.assertEqual(len(got["big.bin"]), 3 * 1024 * 1024)
        self.assertReadable(archive)
        # Everything before the old directory is as it was.
        old = before["old.zip"]
        with zipfile.ZipFile(io.BytesIO(old)) as z:
            start = z.start_dir
        with open(archive, "rb") as f:
            self.assertEqual(f.read(start), old[:start])

    def test_rollback_file_without_its_archive_is_dropped(self):
        archive = self.existing()
        r = run_zip(command(archive, self.base, "新しい.txt"), faults="write:20000,restore:1")
        self.assertEqual(r.code, 1, r.text)
        os.unlink(archive)  # the user removed the damaged archive
        r = run_zip(command(archive, self.base, "新しい.txt"))
        self.assertEqual(r.code, 0, r.text)
        self.assertEqual(os.listdir(self.path("out")), ["old.zip"])
        self.assertEqual(read_all(archive), {"新しい.txt": TEXT})

    def test_output_never_past_its_size(self):
        for size in [1, 2, 9, 40]:
            with self.subTest(size=size):
                r = run_zip(b"-qrX", outsize=size)
                self.assertEqual(r.code, 1, r.text)  # 3 would mean an overrun
                self.assertLessEqual(len(r.outputs[0].encode("cp932")), size - 1)


STOPPED = 2


class StopTest(Tree):
    """ZipWithProgress: reports in order, and a stop anywhere loses nothing."""

    existing = FailureTest.existing

    def assertStopped(self, result):
        self.assertEqual(result.rcs, [STOPPED], result.text)
        self.assertEqual(result.outputs[0], "中止しました", result.text)

    def test_progress_in_order_up_to_the_directory(self):
        archive = self.path("out", "p.zip")
        os.makedirs(self.path("out"))
        r = run_zip(command(archive, self.base, "写真"), progress=True)
        self.assertEqual(r.rcs, [0], r.text)
        total = sum(len(data) for data in self.files.values())
        self.assertTrue(r.progress, r.text)
        self.assertEqual({t for _, t, _ in r.progress}, {total})
        dones = [d for d, _, _ in r.progress]
        self.assertEqual(dones, sorted(dones))
        self.assertEqual(r.progress[-1], (total, total, ""))
        # Every file is named while it is read, in the archive's order.
        named = list(dict.fromkeys(e for _, _, e in r.progress[:-1]))
        with zipfile.ZipFile(archive) as z:
            files = [stored_name(i) for i in z.infolist() if not i.is_dir()]
        self.assertEqual(named, files)
        self.assertEqual(read_all(archive)["写真/表ソ能.txt"], TEXT)

    def test_stop_in_a_new_archive_leaves_nothing(self):
        self.write("src/big.bin", os.urandom(3 * 1024 * 1024))
        cases = [
            # (name, item, stop options)
            ("first file", "写真", {"stop_bytes": 0}),
            ("middle of a large file", "big.bin", {"stop_bytes": 1024 * 1024}),
            ("before the directory", "写真", {"stop_directory": True}),
        ]
        out = self.path("new")
        os.makedirs(out)
        for name, item, stop in cases:
            with self.subTest(case=name):
                r = run_zip(command(os.path.join(out, "n.zip"), self.base, item), progress=True, **stop)
                self.assertStopped(r)
                self.assertEqual(os.listdir(out), [])

    def test_stop_while_adding_keeps_the_old_archive(self):
        cases = [
            ("append: middle of a large file", "big.bin", {"stop_bytes": 1024 * 1024}),
            ("append: before the directory", "新しい.txt", {"stop_directory": True}),
            ("replace: first file", "写真", {"stop_bytes": 0}),
            ("replace: before the directory", "写真", {"stop_directory": True}),
        ]
        for name, item, stop in cases:
            with self.subTest(case=name):
                archive = self.existing()
                before = snapshot(self.path("out"))
                r = run_zip(command(archive, self.base, item), progress=True, **stop)
                self.assertStopped(r)
                self.assertEqual(snapshot(self.path("out")), before)
                os.unlink(archive)

    def test_archive_finished_before_a_stop_stays_valid(self):
        self.write("src/big.bin", os.urandom(3 * 1024 * 1024))
        first, second = self.path("out", "first.zip"), self.path("out", "second.zip")
        os.makedirs(self.path("out"))
        # The first call packs less than the stop point; the second is stopped.
        r = run_zip(command(first, self.base, "写真"), command(second, self.base, "big.bin"), progress=True,
                    stop_bytes=2 * 1024 * 1024)
        self.assertEqual(r.rcs, [0, STOPPED], r.text)
        self.assertEqual(os.listdir(self.path("out")), ["first.zip"])
        self.assertEqual(read_all(first)["写真/表ソ能.txt"], TEXT)
        self.assertIn("写真/表ソ能.txt", self.assertReadable(first))


class ProgramCallTest(Tree):
    def test_version(self):
        code, text = run_program("zipcall.exe", ["--version"])
        self.assertEqual(code, 0, text)
        self.assertGreaterEqual(int(text.split("=")[1]), 25)

    def test_program_call_packs_a_folder(self):
        """The program's own ZipItem and CheckArchiver against our library."""
        archive = self.path("出力", "写真")  # ".zip" is appended by the program
        os.makedirs(self.path("出力"))
        for password in ["", "pa ss"]:
            with self.subTest(password=password):
                lines = self.path("item.txt")
                with open(lines, "wb") as f:
                    f.write(win(os.path.join(self.base, "写真")) + b"\\\n" + win(archive) + b"\n" +
                            password.encode("cp932"))
                code, text = run_program("zipitem.exe", ["Z:" + lines.replace("/", "\\")])
                self.assertEqual((code, text.strip()), (0, "check=ok zip=ok"))
                got = read_all(archive + ".zip", pwd=password.encode() or None)
                self.assertEqual(got["写真/表ソ能.txt"], TEXT)
                self.assertIn("写真/空/", got)
                self.assertReadable(archive + ".zip", password or None)
                os.unlink(archive + ".zip")

    def test_main_window_packs_a_dropped_folder(self):
        """Tarnel's own main window, our library beside it, a folder dropped on it."""
        for password in ["", "pa ss"]:
            with self.subTest(password=password):
                source = os.path.join(self.base, "写真")
                env = {"ZIPTEST_DROP_SOURCE": "Z:" + source.replace("/", "\\"), "ZIPTEST_DROP_PASSWORD": password}
                code, text = run_program("droppack.exe", [], env)
                self.assertEqual(code, 0, text)
                self.assertIn("[  PASSED  ] 1", text)
                archive = source + ".zip"
                got = read_all(archive, pwd=password.encode() or None)
                self.assertEqual(got["写真/表ソ能.txt"], TEXT)
                self.assertIn("写真/空/", got)
                self.assertIn("写真/隠し.txt", got)
                self.assertReadable(archive, password or None)
                os.unlink(archive)


if __name__ == "__main__":
    unittest.main(verbosity=2)
