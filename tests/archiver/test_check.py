"""zip32j.dll checks what it wrote before it counts: a fault injected after
compression fails the call, naming the entry, and leaves the archive's
folder as it was; the same fault with the check turned off (-N) gives an
archive that readers reject, which shows the check is what catches it."""

import os
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ziptest import ArchiverCase, command, run_zip, snapshot, win_text

MB = 1024 * 1024
TEXT = b"".join(b"line %d of the sample text\r\n" % i for i in range(20000))  # one piece
BIG = b"".join(b"%08d words that repeat, %d\r\n" % (i, i * 7919 % 1000) for i in range(100000))[:2 * MB + 54321]
FILES = {
    "資料/表ソ能.txt": TEXT,
    "資料/大きい.txt": BIG,  # three pieces: two joined to the next, the last
    "資料/雑音.bin": os.urandom(300000),  # stored, never deflated
    "old.txt": b"old entry " * 3000,
}
CHECK_WORDS = ["検査"]
PASSWORD = "秘密pw"  # AES takes its UTF-8 bytes


def seven_zip_errors(archive, password=None):
    """(passed, what 7z t printed)."""
    p = subprocess.run(["7z", "t", "-p" + (password or ""), archive], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                       env=dict(os.environ, LC_ALL="C.UTF-8"))
    text = p.stdout.decode("utf-8", "replace")
    return p.returncode == 0 and "Everything is Ok" in text, text


def bsdtar_extracts(archive, password):
    p = subprocess.run(["bsdtar", "--passphrase", password, "-xOf", archive], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
    return p.returncode == 0


class CheckCase(ArchiverCase):
    def setUp(self):
        super().setUp()
        self.base = self.path("src")
        for rel, data in FILES.items():
            self.write(os.path.join("src", rel), data)
        self.out = self.path("out")
        os.makedirs(self.out)
        self.archive = os.path.join(self.out, "s.zip")

    def pack(self, item, options=b"-qrS", faults=None, password=None):
        # One thread, so that "the n-th piece" is the same piece every run.
        pw = password.encode("cp932") if password else None
        return run_zip(command(self.archive, self.base, item, options, pw), faults=faults, threads=1)

    def prepare(self, mode):
        """The archive before the call: none, or one the call adds to or replaces in."""
        if mode == "new":
            return
        r = self.pack("old.txt" if mode == "append" else "資料")
        self.assertEqual(r.rcs, [0], r.text)

    def clear(self):
        for f in os.listdir(self.out):
            os.unlink(os.path.join(self.out, f))


MODES = ["new", "append", "replace"]


def every_mode(faults, entry):
    return {mode: (faults, entry) for mode in MODES}


class FaultTest(CheckCase):
    # (name, item packed, password for AES or None, {mode: (faults, entry the reason and the readers name)})
    CASES = [
        ("small file deflated whole", "資料/表ソ能.txt", None, every_mode("piece:1", "資料/表ソ能.txt")),
        ("piece joined to the next", "資料/大きい.txt", None, every_mode("piece:1", "資料/大きい.txt")),
        ("last piece of a large file", "資料/大きい.txt", None, every_mode("piece:3", "資料/大きい.txt")),
        # Records in the order written: the old ones kept (old.txt; 資料/, 資料/大きい.txt, 資料/雑音.bin), then the new.
        ("central record of the new entry", "資料/表ソ能.txt", None,
         {"new": ("record:1", "資料/表ソ能.txt"), "append": ("record:2", "資料/表ソ能.txt"),
          "replace": ("record:4", "資料/表ソ能.txt")}),
        ("central record kept from the old archive", "資料/表ソ能.txt", None,
         {"append": ("record:1", "old.txt"), "replace": ("record:2", "資料/大きい.txt")}),
        # AES data changed after it was encrypted (and authenticated): in a small file, in a large one's second piece.
        ("AES data of a small file", "資料/表ソ能.txt", PASSWORD, every_mode("data:1", "資料/表ソ能.txt")),
        ("AES data of a large file", "資料/大きい.txt", PASSWORD, every_mode("data:2", "資料/大きい.txt")),
    ]

    def cases(self):
        for mode in MODES:
            for name, item, password, by_mode in self.CASES:
                if mode in by_mode:
                    yield name, mode, item, password, by_mode[mode][0], by_mode[mode][1]

    def test_fault_fails_the_call_and_changes_nothing(self):
        for name, mode, item, password, faults, entry in self.cases():
            with self.subTest(case=name, mode=mode):
                self.prepare(mode)
                before = snapshot(self.out)
                r = self.pack(item, options=b"-qrSA" if password else b"-qrS", faults=faults, password=password)
                self.assertEqual(r.rcs, [1], r.text)
                for w in CHECK_WORDS + [entry]:
                    self.assertIn(w, r.outputs[0])
                self.assertEqual(snapshot(self.out), before)
                self.clear()

    def test_without_the_check_the_fault_reaches_the_reader(self):
        for name, mode, item, password, faults, entry in self.cases():
            with self.subTest(case=name, mode=mode):
                self.prepare(mode)
                r = self.pack(item, options=b"-qrSAN" if password else b"-qrSN", faults=faults, password=password)
                self.assertEqual(r.rcs, [0], r.text)
                ok, text = seven_zip_errors(self.archive, password)
                self.assertFalse(ok, text)
                if password:  # the authentication code fails, for this entry
                    self.assertIn(entry, "\n".join(l for l in text.splitlines() if "ERROR" in l), text)
                    self.assertFalse(bsdtar_extracts(self.archive, password))
                else:
                    with zipfile.ZipFile(self.archive) as z:
                        bad = z.testzip()  # the first entry whose CRC fails, as stored (code page 932)
                    self.assertEqual(bad and bad.encode("cp437").decode("cp932"), entry)
                self.clear()


class WideTest(CheckCase):
    def test_wide_reason_names_the_entry_exactly(self):
        name = "資料/café−改定.txt"  # é and U+2212: not in code page 932
        self.write(os.path.join("src", name), TEXT)
        line = '-qrS "%s" "%s\\" "%s"' % (win_text(self.archive), win_text(self.base), name.replace("/", "\\"))
        for faults in ["piece:1", "record:1"]:
            with self.subTest(faults=faults):
                r = run_zip(line, faults=faults, threads=1)
                self.assertEqual(r.rcs, [1], r.text)
                self.assertIn("検査", r.outputs[0])
                self.assertIn(name, r.outputs[0])
                self.assertEqual(os.listdir(self.out), [])


class SameBytesTest(CheckCase):
    def test_check_changes_no_byte(self):
        archives = []
        for options in [b"-qrS", b"-qrSN", b"-qrNS"]:
            r = self.pack("資料", options=options)
            self.assertEqual(r.rcs, [0], r.text)
            with open(self.archive, "rb") as f:
                archives.append(f.read())
            os.unlink(self.archive)
        self.assertEqual(archives[1], archives[0])
        self.assertEqual(archives[2], archives[0])


if __name__ == "__main__":
    unittest.main(verbosity=2)
