"""zip32j.dll checks what it wrote before it counts: a fault injected after
compression fails the call, naming the entry, and leaves the archive's
folder as it was; the same fault with the check turned off (-N) gives an
archive that readers reject, which shows the check is what catches it."""

import os
import sys
import unittest
import zipfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ziptest import ArchiverCase, command, read_all, run_zip, snapshot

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


class CheckCase(ArchiverCase):
    def setUp(self):
        super().setUp()
        self.base = self.path("src")
        for rel, data in FILES.items():
            self.write(os.path.join("src", rel), data)
        self.out = self.path("out")
        os.makedirs(self.out)
        self.archive = os.path.join(self.out, "s.zip")

    def pack(self, item, options=b"-qrS", faults=None):
        # One thread, so that "the n-th piece" is the same piece every run.
        return run_zip(command(self.archive, self.base, item, options), faults=faults, threads=1)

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
    # (name, item packed, {mode: (faults, entry the reason and the reader name)})
    CASES = [
        ("small file deflated whole", "資料/表ソ能.txt", every_mode("piece:1", "資料/表ソ能.txt")),
        ("piece joined to the next", "資料/大きい.txt", every_mode("piece:1", "資料/大きい.txt")),
        ("last piece of a large file", "資料/大きい.txt", every_mode("piece:3", "資料/大きい.txt")),
        # Records in the order written: the old ones kept (old.txt; 資料/, 資料/大きい.txt, 資料/雑音.bin), then the new.
        ("central record of the new entry", "資料/表ソ能.txt",
         {"new": ("record:1", "資料/表ソ能.txt"), "append": ("record:2", "資料/表ソ能.txt"),
          "replace": ("record:4", "資料/表ソ能.txt")}),
        ("central record kept from the old archive", "資料/表ソ能.txt",
         {"append": ("record:1", "old.txt"), "replace": ("record:2", "資料/大きい.txt")}),
    ]

    def cases(self):
        for mode in MODES:
            for name, item, by_mode in self.CASES:
                if mode in by_mode:
                    yield name, mode, item, by_mode[mode][0], by_mode[mode][1]

    def test_fault_fails_the_call_and_changes_nothing(self):
        for name, mode, item, faults, entry in self.cases():
            with self.subTest(case=name, mode=mode):
                self.prepare(mode)
                before = snapshot(self.out)
                r = self.pack(item, faults=faults)
                self.assertEqual(r.rcs, [1], r.text)
                for w in CHECK_WORDS + [entry]:
                    self.assertIn(w, r.outputs[0])
                self.assertEqual(snapshot(self.out), before)
                self.clear()

    def test_without_the_check_the_fault_reaches_the_reader(self):
        for name, mode, item, faults, entry in self.cases():
            with self.subTest(case=name, mode=mode):
                self.prepare(mode)
                r = self.pack(item, options=b"-qrSN", faults=faults)
                self.assertEqual(r.rcs, [0], r.text)
                with zipfile.ZipFile(self.archive) as z:
                    bad = z.testzip()  # the first entry whose CRC fails, as stored (code page 932)
                self.assertEqual(bad and bad.encode("cp437").decode("cp932"), entry)
                self.clear()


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
