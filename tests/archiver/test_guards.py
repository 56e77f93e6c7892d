"""zip32j.dll guarding what is already on disk: a rollback file is applied
only to the archive it was made for, an archive that cannot be written is
refused before any packing, a killed call leaves nothing that stays wrong,
and names that differ only in case are refused rather than merged."""

import os
import io
import re
import shutil
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ziptest import ArchiverCase, command, quoted, read_all, run_zip, snapshot, win

TEXT = b"".join(b"line %d of the sample text\r\n" % i for i in range(20000))
MB = 1024 * 1024
KILLED = 9  # the exit code zipcall ends itself with
# The writer reads at most 8 MiB ahead and buffers 1 MiB, so a call that dies
# after reading 11 MiB of a 12 MiB file has written some of it for sure.
BIG, DIE_AT = 12 * MB, 11 * MB


def file_bytes(path):
    with open(path, "rb") as f:
        return f.read()


class Guards(ArchiverCase):
    def setUp(self):
        super().setUp()
        self.base = self.path("src")
        self.write("src/a.txt", TEXT)
        self.write("src/新.txt", b"new" * 1000)
        self.write("src/big.bin", os.urandom(BIG))
        self.out = self.path("out")
        os.makedirs(self.out)
        self.archive = os.path.join(self.out, "s.zip")

    def pack(self, item, archive=None, **kw):
        return run_zip(command(archive or self.archive, self.base, item), **kw)

    def packed(self, item):
        r = self.pack(item)
        self.assertEqual(r.rcs, [0], r.text)

    def assertRefused(self, result, *words):
        self.assertEqual(result.rcs, [1], result.text)
        reason = result.outputs[0]
        for w in words:
            self.assertIn(w, reason)
        # Words, not a bare error number.
        self.assertIsNone(re.search(r"(error|エラー|コード)\s*\d", reason), reason)

    def interrupted(self):
        """s.zip killed in the middle of an append: its rollback file stays."""
        self.packed("a.txt")
        r = self.pack("big.bin", die_bytes=DIE_AT)
        self.assertEqual(r.code, KILLED, r.text)
        self.assertIn("s.zip.rollback", os.listdir(self.out))
        self.assertTrue(hidden(self.archive + ".rollback"))
        with self.assertRaises(zipfile.BadZipFile):  # the old directory is overwritten
            zipfile.ZipFile(self.archive)


def hidden(path):
    """The hidden mark as Wine keeps it on the host."""
    try:
        return bool(int(os.getxattr(path, "user.DOSATTRIB"), 16) & 0x2)
    except OSError:
        return False


def replace_by_text(path):
    os.unlink(path)
    with open(path, "wb") as f:
        f.write(TEXT[:MB])


def overwrite_in_place(path):
    with open(path, "r+b") as f:  # the same file on disk, other bytes before the cut
        f.seek(40)
        f.write(b"other bytes")


def cut_short(path):
    os.truncate(path, 100)


class RollbackIdentityTest(Guards):
    def test_rollback_never_touches_another_file(self):
        cases = [
            ("replaced by a text file", replace_by_text),
            ("overwritten in place", overwrite_in_place),
            ("cut shorter than the old entries", cut_short),
        ]
        for name, tamper in cases:
            with self.subTest(case=name):
                self.interrupted()
                tamper(self.archive)
                before = file_bytes(self.archive)
                r = self.pack("新.txt")
                self.assertRefused(r, "復元用のファイル", "s.zip.rollback.unmatched")
                self.assertEqual(file_bytes(self.archive), before)
                self.assertEqual(sorted(os.listdir(self.out)), ["s.zip", "s.zip.rollback.unmatched"])
                self.assertFalse(hidden(self.archive + ".rollback.unmatched"))  # the reason sends the user to it
                # The next call no longer meets the rollback and, finding no
                # archive it can add to, still leaves the file alone.
                r = self.pack("新.txt")
                self.assertEqual(r.rcs, [1], r.text)
                self.assertEqual(file_bytes(self.archive), before)
                for f in os.listdir(self.out):
                    os.unlink(os.path.join(self.out, f))

    def test_rollback_file_that_cannot_be_read(self):
        cases = [
            # (name, rollback file bytes or None for a folder, expected result, folder afterwards)
            ("another format", b"ZJRB0001" + bytes(60), 1, ["s.zip", "s.zip.rollback.unmatched"]),
            ("a folder in its place", None, 1, ["s.zip", "s.zip.rollback"]),
            ("not one at all", TEXT[:500], 1, ["s.zip", "s.zip.rollback.unmatched"]),
            ("cut off while written", b"ZJRB00", 0, ["s.zip"]),
            ("empty", b"", 0, ["s.zip"]),
        ]
        for name, data, rc, folder in cases:
            with self.subTest(case=name):
                self.packed("a.txt")
                if data is None:
                    os.makedirs(self.archive + ".rollback")
                else:
                    with open(self.archive + ".rollback", "wb") as f:
                        f.write(data)
                before = file_bytes(self.archive)
                r = self.pack("新.txt")
                self.assertEqual(r.rcs, [rc], r.text)
                self.assertEqual(sorted(os.listdir(self.out)), folder)
                if rc:
                    self.assertRefused(r, "復元用のファイル")
                    self.assertEqual(file_bytes(self.archive), before)
                else:
                    self.assertEqual(set(read_all(self.archive)), {"a.txt", "新.txt"})
                shutil.rmtree(self.out)
                os.makedirs(self.out)

    def test_a_second_set_aside_keeps_the_first(self):
        for attempt in range(2):
            self.interrupted()
            replace_by_text(self.archive)
            self.assertRefused(self.pack("新.txt"), "復元用のファイル")
            os.unlink(self.archive)
        self.assertEqual(sorted(os.listdir(self.out)), ["s.zip.rollback.unmatched", "s.zip.rollback.unmatched-2"])


class CrashTest(Guards):
    """The process ends on the spot in the middle of a call, as when killed."""

    def test_killed_call_leaves_nothing_that_stays_wrong(self):
        cases = [
            # (name, item packed first or None, item of the killed call, folder right after the kill)
            ("new archive", None, "big.bin", []),
            ("append", "a.txt", "big.bin", ["s.zip", "s.zip.rollback"]),
            ("append that replaces", "big.bin", "big.bin", ["s.zip"]),
        ]
        for name, first, item, folder in cases:
            with self.subTest(case=name):
                if first:
                    self.packed(first)
                before = snapshot(self.out)
                r = self.pack(item, die_bytes=DIE_AT)
                self.assertEqual(r.code, KILLED, r.text)
                self.assertEqual(sorted(os.listdir(self.out)), folder)
                if folder == ["s.zip"]:
                    self.assertEqual(snapshot(self.out), before)
                # The next call puts back what the killed one began, then adds.
                self.packed("新.txt")
                self.assertEqual(os.listdir(self.out), ["s.zip"])
                expected = {"新.txt"} | ({first} if first else set())
                self.assertEqual(set(read_all(self.archive)), expected)
                with zipfile.ZipFile(self.archive) as z:
                    self.assertIsNone(z.testzip())
                if first:  # the old entries were neither moved nor rewritten
                    old = before["s.zip"]
                    with zipfile.ZipFile(io.BytesIO(old)) as z:
                        start = z.start_dir
                    self.assertEqual(file_bytes(self.archive)[:start], old[:start])
                os.unlink(self.archive)


class TargetTest(Guards):
    """An archive that cannot be written is refused before anything is read."""

    def test_unwritable_targets_refused_first(self):
        long_name = "a" * 1006 + ".zip"
        cases = [
            # (name, archive, preparation, item, words of the reason)
            ("read-only archive, append", "s.zip", "read-only", "新.txt", ["読み取り専用", "s.zip"]),
            ("read-only archive, replace", "s.zip", "read-only", "a.txt", ["読み取り専用", "s.zip"]),
            ("name of 1,010 characters", long_name, None, "a.txt", ["長すぎ"]),
            ("folder missing", os.path.join("無い", "s.zip"), None, "a.txt", ["フォルダーがありません", "無い"]),
            ("folder in its place", "s.zip", "folder", "a.txt", ["フォルダー", "s.zip"]),
            ("name the system refuses", "s?.zip", None, "a.txt", ["作成できません", "s?.zip"]),
        ]
        for name, archive, preparation, item, words in cases:
            with self.subTest(case=name):
                archive = os.path.join(self.out, archive)
                if preparation == "read-only":
                    self.packed("a.txt")
                    os.chmod(archive, 0o444)
                elif preparation == "folder":
                    os.makedirs(archive)
                before, listed = snapshot(self.out), sorted(os.listdir(self.out))
                r = self.pack(item, archive=archive, progress=True)
                self.assertRefused(r, *words)
                self.assertEqual(r.progress, [])  # no source was read
                self.assertEqual(snapshot(self.out), before)
                self.assertEqual(sorted(os.listdir(self.out)), listed)
                for f in os.listdir(self.out):
                    p = os.path.join(self.out, f)
                    if os.path.isdir(p):
                        os.rmdir(p)
                    else:
                        os.chmod(p, 0o644)
                        os.unlink(p)


def python_zip(path):
    """Three entries, one stored, by Python's zipfile: offsets of each local header."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("one.txt", TEXT[:5000])
        z.writestr(zipfile.ZipInfo("two.txt"), b"second entry" * 10)
        z.writestr("three.txt", TEXT[:3000])
    with zipfile.ZipFile(path) as z:
        return z.start_dir, [i.header_offset for i in z.infolist()]


def central_records(data, start):
    """Offsets of each central record."""
    out, at = [], start
    while data[at:at + 4] == b"PK\x01\x02":
        out.append(at)
        at += 46 + int.from_bytes(data[at + 28:at + 30], "little") + int.from_bytes(data[at + 30:at + 32], "little") + \
            int.from_bytes(data[at + 32:at + 34], "little")
    return out


def patch(data, at, new):
    return data[:at] + new + data[at + len(new):]


def u32(v):
    return v.to_bytes(4, "little")


class DamagedArchiveTest(Guards):
    """An archive whose entries are not where its directory says is refused
    as damaged and left as it was; archives other tools make are accepted."""

    def damaged(self, name, data, start, local, central):
        if name == "entry offset lands on no header":
            return patch(data, central[1] + 42, u32(local[1] + 7))
        if name == "local signature broken":
            return patch(data, local[0], b"PK\x05\x05")
        if name == "local name differs":
            return patch(data, local[1] + 30, b"T")
        if name == "local size differs":
            return patch(data, local[2] + 18, u32(1))
        if name == "data runs into the directory":
            big = u32(start)
            return patch(patch(data, local[2] + 18, big), central[2] + 20, big)
        if name == "two entries share bytes":  # the first record twice (names of one length)
            return patch(data, central[1], data[central[0]:central[1]])
        if name.startswith("ZIP64 locator"):
            # Far away, or so near 2^64 that adding the record's size wraps round into the file.
            far = 2 ** 64 - 256 if name == "ZIP64 locator far away" else 2 ** 64 - 16
            end = data.rindex(b"PK\x05\x06")
            locator = b"PK\x06\x07" + u32(0) + far.to_bytes(8, "little") + u32(1)
            return data[:end] + locator + data[end:]
        raise AssertionError(name)

    def test_damaged_archive_refused_unchanged(self):
        cases = [
            # (damage, words of the reason besides the archive's name)
            ("entry offset lands on no header", ["two.txt"]),
            ("local signature broken", ["one.txt"]),
            ("local name differs", ["two.txt", "名前"]),
            ("local size differs", ["three.txt", "大きさ"]),
            ("data runs into the directory", ["three.txt"]),
            ("two entries share bytes", ["one.txt", "同じ場所"]),
            ("ZIP64 locator far away", []),
            ("ZIP64 locator wrapping round", []),
        ]
        for name, words in cases:
            with self.subTest(case=name):
                start, local = python_zip(self.archive)
                data = file_bytes(self.archive)
                damaged = self.damaged(name, data, start, local, central_records(data, start))
                self.assertNotEqual(damaged, data)
                with open(self.archive, "wb") as f:
                    f.write(damaged)
                for item in ["新.txt", "a.txt"]:  # appended, and copied around a replaced entry
                    r = self.pack(item)
                    self.assertRefused(r, "壊れています", "s.zip", *words)
                    self.assertNotIn("シーク", r.outputs[0])
                    self.assertEqual(file_bytes(self.archive), damaged)
                    self.assertEqual(os.listdir(self.out), ["s.zip"])

    def test_archives_of_other_tools_accepted(self):
        src = self.path("src")
        cases = [
            ("Python's zipfile", lambda: python_zip(self.archive)),
            ("Python's zipfile, streamed (sizes after the data)", self.streamed),
            ("7z", lambda: subprocess.run(["7z", "a", "-tzip", self.archive, "a.txt"], cwd=src,
                                          stdout=subprocess.DEVNULL, check=True)),
            ("bsdtar", lambda: subprocess.run(["bsdtar", "-a", "-cf", self.archive, "a.txt"], cwd=src, check=True)),
        ]
        for name, make in cases:
            with self.subTest(case=name):
                make()
                before = set(zipfile.ZipFile(self.archive).namelist())
                self.packed("新.txt")
                self.assertEqual(set(read_all(self.archive)), before | {"新.txt"})
                self.assertReadable(self.archive)
                os.unlink(self.archive)

    def streamed(self):
        class Unseekable(io.RawIOBase):
            def __init__(self, f):
                self.f = f

            def writable(self):
                return True

            def write(self, b):
                return self.f.write(b)

        with open(self.archive, "wb") as f, zipfile.ZipFile(Unseekable(f), "w", zipfile.ZIP_DEFLATED) as z:
            with z.open("streamed.txt", "w") as e:
                e.write(TEXT[:7000])
        with zipfile.ZipFile(self.archive) as z:
            self.assertTrue(z.infolist()[0].flag_bits & 0x08)


class ReadOnlyMeanwhileTest(Guards):
    def test_archive_marked_read_only_during_a_replace_is_kept(self):
        self.packed("big.bin")
        before = snapshot(self.out)
        r = self.pack("big.bin", readonly=(MB, self.archive))
        self.assertNotIn("cannot mark", r.text)
        self.assertRefused(r, "読み取り専用", "s.zip")
        self.assertEqual(snapshot(self.out), before)
        os.chmod(self.archive, 0o644)


class NameClashTest(Guards):
    """Names that differ only in case (possible in a case-sensitive folder)
    would become one entry: the call fails naming both, before writing."""

    def line(self, *items):
        return b" ".join([b"-qrS", quoted(win(self.archive)), quoted(win(self.base) + b"\\")] +
                         [quoted(i.encode("cp932")) for i in items])

    def test_names_differing_only_in_case(self):
        cases = [
            # (name, files made, items, names the reason gives or None when packed)
            ("two files", ["d/Same.txt", "d/same.txt"], ["d"], ["d/Same.txt", "d/same.txt"]),
            ("two folders", ["d/Sub/x.txt", "d/sub/y.txt"], ["d"], ["d/Sub/", "d/sub/"]),
            ("two items", ["Same.txt", "same.txt"], ["Same.txt", "same.txt"], ["Same.txt", "same.txt"]),
            ("full-width letters", ["d/ＡＢ.txt", "d/ａｂ.txt"], ["d"], ["d/ＡＢ.txt", "d/ａｂ.txt"]),
            ("one file brought twice", ["d/Same.txt"], ["d", "d/Same.txt"], None),
        ]
        for existing in [False, True]:
            for name, files, items, names in cases:
                with self.subTest(case=name, existing=existing):
                    try:
                        for f in files:
                            self.write(os.path.join("src", f), f.encode("utf-8"))
                        if existing:
                            self.packed("a.txt")
                        before = snapshot(self.out)
                        r = run_zip(self.line(*items))
                        if names is None:
                            self.assertEqual(r.rcs, [0], r.text)
                            self.assertEqual(set(read_all(self.archive)) - {"a.txt"}, {"d/", "d/Same.txt"})
                        else:
                            self.assertRefused(r, "大文字と小文字", *names)
                            self.assertEqual(snapshot(self.out), before)
                    finally:
                        # Each case starts clean, even after one that failed.
                        for f in os.listdir(self.out):
                            os.unlink(os.path.join(self.out, f))
                        shutil.rmtree(self.path("src", "d"), ignore_errors=True)
                        for f in files:
                            if os.path.exists(self.path("src", f)):
                                os.unlink(self.path("src", f))


if __name__ == "__main__":
    unittest.main(verbosity=2)
