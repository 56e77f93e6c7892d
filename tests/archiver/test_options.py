"""zip32j.dll switches of our own: -A (AES-256, AE-2 form), -U (names in
UTF-8 only) and -L (system leftovers left out). Archives are read back by 7z,
bsdtar and Python's zipfile; the key derivation and authentication code are
checked with hashlib and hmac."""

import hashlib
import hmac
import os
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ziptest import ArchiverCase, bsdtar_names, command, extras, quoted, read_all, run_program, run_zip, stored_name, win

PIECE = 1024 * 1024  # the archiver's piece size
TEXT = b"".join(b"line %d of the sample text\r\n" % i for i in range(2000))


def big_text(size):
    return b"".join(b"%08d some words that repeat, %d\r\n" % (i, i * 7919 % 1000) for i in range(size // 30 + 1))[:size]


# (name inside the folder "in", data): the cases every AES reader must open.
FILES = [
    ("empty.txt", b""),
    ("small.txt", TEXT),
    ("pieces.txt", big_text(3 * PIECE + 4321)),       # several pieces joined into one stream
    ("noise.bin", os.urandom(200000)),                 # stored: will not shrink
    ("noise pieces.bin", os.urandom(2 * PIECE + 99)),  # stored, several pieces
    ("表ソ能.txt", "表ソ能".encode("cp932") * 500),
    ("mostly noise.bin", big_text(PIECE + 30) + os.urandom(4 * PIECE)),  # deflate, then stored blocks
]

# Passwords as typed; AES takes their UTF-8 bytes.
PASSWORDS = ["secret", "pa ss", 'a"b', "表ソ能パス"]

AES_EXTRA = 0x9901
AES_METHOD = 99


def pack(archive, base, item, options=b"-qrS", password=None):
    r = run_zip(command(archive, base, item, options, password.encode("cp932") if password else None))
    return r


def seven_test(archive, password):
    p = subprocess.run(["7z", "t", "-p" + password, archive], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                       env=dict(os.environ, LC_ALL="C.UTF-8"))
    return p.returncode == 0 and b"Everything is Ok" in p.stdout


def seven_extract(archive, name, password):
    p = subprocess.run(["7z", "x", "-so", "-p" + password, archive, name], stdout=subprocess.PIPE,
                       stderr=subprocess.DEVNULL, env=dict(os.environ, LC_ALL="C.UTF-8"))
    return p.stdout if p.returncode == 0 else None


def bsdtar_extract(archive, name, password):
    args = ["bsdtar", "-xOf", archive, name]
    if password is not None:
        args[1:1] = ["--passphrase", password]
    p = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return p.stdout if p.returncode == 0 else None


def entry_bytes(archive, info):
    """(local header extra, stored data) of an entry."""
    with open(archive, "rb") as f:
        f.seek(info.header_offset)
        head = f.read(30)
        name_len = int.from_bytes(head[26:28], "little")
        extra_len = int.from_bytes(head[28:30], "little")
        f.seek(info.header_offset + 30 + name_len)
        extra = f.read(extra_len)
        return head, extra, f.read(info.compress_size)


def ae2_checks(password, data):
    """(verifier matches, authentication code matches) for stored AES data,
    computed independently of the archiver and of the readers."""
    salt, verifier, body, mac = data[:16], data[16:18], data[18:-10], data[-10:]
    keys = hashlib.pbkdf2_hmac("sha1", password, salt, 1000, 66)
    return keys[64:] == verifier, hmac.new(keys[32:64], body, hashlib.sha1).digest()[:10] == mac


class AesTest(ArchiverCase):
    def setUp(self):
        super().setUp()
        self.base = self.path("src")
        for name, data in FILES:
            self.write(os.path.join("src", "in", name), data)
        os.makedirs(self.path("src", "in", "空"))

    def test_readers_open_every_case(self):
        for i, password in enumerate(PASSWORDS):
            archive = self.path("p%d.zip" % i)
            r = pack(archive, self.base, "in", b"-qrSA", password)
            self.assertEqual(r.code, 0, r.text)
            self.assertTrue(seven_test(archive, password), password)
            for name, data in FILES:
                with self.subTest(password=password, case=name):
                    entry = "in/" + name
                    self.assertEqual(seven_extract(archive, entry, password), data)
                    self.assertEqual(bsdtar_extract(archive, entry, password), data)

    def test_entries_in_ae2_form(self):
        archive = self.path("a.zip")
        r = pack(archive, self.base, "in", b"-qrSA", "表ソ能パス")
        self.assertEqual(r.code, 0, r.text)
        with zipfile.ZipFile(archive) as z:
            infos = {stored_name(i): i for i in z.infolist()}
        folder = infos["in/空/"]
        self.assertEqual((folder.flag_bits & 1, folder.compress_type), (0, 0))
        for name, data in FILES:
            with self.subTest(case=name):
                info = infos["in/" + name]
                head, local_extra, stored = entry_bytes(archive, info)
                self.assertEqual(info.compress_type, AES_METHOD)
                self.assertEqual(int.from_bytes(head[8:10], "little"), AES_METHOD)
                self.assertEqual(info.flag_bits & 0x9, 1)  # encrypted, sizes in the header
                self.assertEqual(info.CRC, 0)              # AE-2: nothing computed from the plain text
                self.assertEqual(info.extract_version, 51)
                for fields in (extras(info.extra), extras(local_extra)):
                    body = fields[AES_EXTRA]
                    self.assertEqual(body[:5], b"\x02\x00AE\x03")
                    real = int.from_bytes(body[5:7], "little")
                    self.assertIn(real, (0, 8))
                self.assertEqual(info.compress_size, len(stored))
                # Salt, verifier, data, code: stored data adds 28 bytes at most to a copy.
                self.assertLessEqual(len(stored), len(data) + 28)
                if real == 0:
                    self.assertEqual(len(stored), len(data) + 28)
                self.assertEqual(ae2_checks("表ソ能パス".encode("utf-8"), stored), (True, True))
                self.assertEqual(ae2_checks("表ソ能パス".encode("cp932"), stored)[1], False)

    def test_salts_differ_per_entry(self):
        archive = self.path("a.zip")
        r = pack(archive, self.base, "in", b"-qrSA", "pw")
        self.assertEqual(r.code, 0, r.text)
        with zipfile.ZipFile(archive) as z:
            salts = [entry_bytes(archive, i)[2][:16] for i in z.infolist() if not i.is_dir()]
        self.assertEqual(len(set(salts)), len(FILES))

    def test_wrong_password_and_damage_rejected_by_every_reader(self):
        archive = self.path("a.zip")
        r = pack(archive, self.base, "in", b"-qrSA", "表ソ能パス")
        self.assertEqual(r.code, 0, r.text)
        # A Japanese password is taken as UTF-8: its code page 932 bytes are another password.
        cp932 = "表ソ能パス".encode("cp932").decode("utf-8", "surrogateescape")
        for password in ["wrong", "表ソ能パ", cp932]:
            with self.subTest(password=password):
                self.assertFalse(seven_test(archive, password))
                for name, _ in FILES:
                    self.assertIsNone(seven_extract(archive, "in/" + name, password), name)
                    self.assertIsNone(bsdtar_extract(archive, "in/" + name, password), name)
        # One byte changed inside the encrypted data: the authentication code catches it.
        with zipfile.ZipFile(archive) as z:
            info = z.getinfo("in/small.txt")
        head, extra, stored = entry_bytes(archive, info)
        at = info.header_offset + len(head) + len(info.orig_filename.encode()) + len(extra) + 18 + 100
        with open(archive, "r+b") as f:
            f.seek(at)
            b = f.read(1)
            f.seek(at)
            f.write(bytes([b[0] ^ 0x20]))
        self.assertFalse(seven_test(archive, "表ソ能パス"))
        self.assertNotEqual(seven_extract(archive, "in/small.txt", "表ソ能パス"), TEXT)
        self.assertNotEqual(bsdtar_extract(archive, "in/small.txt", "表ソ能パス"), TEXT)

    def test_aes_entries_appended_to_a_traditional_archive(self):
        archive = self.path("mixed.zip")
        self.write("src/後から.txt", TEXT * 3)
        r = pack(archive, self.base, "in", b"-qrS", "pw")
        self.assertEqual(r.code, 0, r.text)
        with open(archive, "rb") as f:
            before = f.read()
        with zipfile.ZipFile(archive) as z:
            entries_end = z.start_dir
        r = pack(archive, self.base, "後から.txt", b"-qrSA", "pw")
        self.assertEqual(r.code, 0, r.text)
        with open(archive, "rb") as f:
            self.assertEqual(f.read(entries_end), before[:entries_end])
        with zipfile.ZipFile(archive) as z:
            methods = {stored_name(i): i.compress_type for i in z.infolist()}
            self.assertEqual(z.read("in/small.txt", pwd=b"pw"), TEXT)  # old entries still traditional
        self.assertEqual(methods["後から.txt"], AES_METHOD)
        self.assertNotEqual(methods["in/small.txt"], AES_METHOD)
        self.assertTrue(seven_test(archive, "pw"))
        self.assertEqual(bsdtar_extract(archive, "後から.txt", "pw"), TEXT * 3)
        self.assertEqual(bsdtar_extract(archive, "in/pieces.txt", "pw"), FILES[2][1])

    def test_without_a_password_aes_changes_nothing(self):
        archives = []
        for i, options in enumerate([b"-qrS", b"-qrSA"]):
            archive = self.path("n%d.zip" % i)
            r = pack(archive, self.base, "in", options)
            self.assertEqual(r.code, 0, r.text)
            with open(archive, "rb") as f:
                archives.append(f.read())
        self.assertEqual(archives[0], archives[1])
        self.assertEqual(read_all(self.path("n1.zip"))["in/pieces.txt"], FILES[2][1])


# Names that must come back exactly: Japanese, with 0x5C trail bytes,
# outside code page 932, and plain ASCII.
NAMES = ["表ソ能.txt", "ポケット/ソース.txt", "한국어.txt", "Ünïcödé.txt", "emoji 😀.txt", "plain.txt", "空/"]


class Utf8NamesTest(ArchiverCase):
    def setUp(self):
        super().setUp()
        self.base = self.path("src")
        for name in NAMES:
            if name.endswith("/"):
                os.makedirs(self.path("src", "名前", name))
            else:
                self.write(os.path.join("src", "名前", name), name.encode("utf-8"))

    def names_7z(self, archive, password=""):
        p = subprocess.run(["7z", "l", "-slt", "-p" + password, archive], stdout=subprocess.PIPE,
                           env=dict(os.environ, LC_ALL="C.UTF-8"))
        lines = p.stdout.decode("utf-8").splitlines()
        return {l[7:] for l in lines if l.startswith("Path = ")} - {archive}

    def test_names_round_trip(self):
        for options, password in [(b"-qrSU", None), (b"-qrSUA", "pw"), (b"-qrSU", "pw")]:
            with self.subTest(options=options, password=password):
                archive = self.path("u%s%s.zip" % (options.decode()[1:], bool(password)))
                r = pack(archive, self.base, "名前", options, password)
                self.assertEqual(r.code, 0, r.text)
                expected = {"名前/" + n for n in NAMES} | {"名前/", "名前/ポケット/"}
                with zipfile.ZipFile(archive) as z:
                    self.assertEqual({i.filename for i in z.infolist()}, expected)
                    for info in z.infolist():
                        self.assertEqual(bool(info.flag_bits & 0x800), not info.filename.isascii(), info.filename)
                        self.assertNotIn(0x7075, extras(info.extra), info.filename)
                self.assertEqual(self.names_7z(archive, password or ""), {n.rstrip("/") for n in expected})
                for name in NAMES:
                    if not name.endswith("/"):
                        self.assertEqual(bsdtar_extract(archive, "名前/" + name, password), name.encode("utf-8"))

    def test_main_window_packs_with_the_saved_choices(self):
        """The real main window with both settings on, a folder dropped on it."""
        source = os.path.join(self.base, "名前")
        for password in ["pa ss", "表ソ能パス"]:
            with self.subTest(password=password):
                env = {"ZIPTEST_DROP_SOURCE": "Z:" + source.replace("/", "\\"), "ZIPTEST_DROP_PASSWORD": password,
                       "ZIPTEST_DROP_SETTINGS": "Encryption=1;Utf8Names=1"}
                code, text = run_program("droppack.exe", [], env)
                self.assertEqual(code, 0, text)
                self.assertIn("[  PASSED  ] 1", text)
                archive = source + ".zip"
                with zipfile.ZipFile(archive) as z:
                    for info in z.infolist():
                        self.assertEqual(info.compress_type, 0 if info.is_dir() else AES_METHOD, info.filename)
                        self.assertEqual(bool(info.flag_bits & 0x800), not info.filename.isascii(), info.filename)
                self.assertTrue(seven_test(archive, password))
                self.assertEqual(bsdtar_extract(archive, "名前/表ソ能.txt", password), "表ソ能.txt".encode("utf-8"))
                os.unlink(archive)

    def test_append_with_utf8_names_replaces_the_same_names(self):
        archive = self.path("a.zip")
        r = pack(archive, self.base, "名前")
        self.assertEqual(r.code, 0, r.text)
        self.write(os.path.join("src", "名前", "表ソ能.txt"), b"new")
        r = pack(archive, self.base, "名前", b"-qrSU")
        self.assertEqual(r.code, 0, r.text)
        with zipfile.ZipFile(archive) as z:
            infos = z.infolist()
            self.assertEqual(len(infos), len(NAMES) + 2)
            self.assertEqual(z.read("名前/表ソ能.txt"), b"new")
            self.assertTrue(all(i.flag_bits & 0x800 for i in infos if not i.filename.isascii()))


# A tree with what systems leave behind, at every depth and in every case,
# beside names that only look like it.
LEFTOVERS = ["荷物/Thumbs.db", "荷物/desktop.ini", "荷物/.DS_Store", "荷物/~$報告.docx",
             "荷物/深い/階層/THUMBS.DB", "荷物/深い/階層/Desktop.INI", "荷物/深い/.ds_store", "荷物/深い/階層/~$表.xlsx",
             "荷物/__MACOSX/", "荷物/__MACOSX/._a.txt", "荷物/__MACOSX/中/x.txt", "荷物/__MACOSX/中/",
             "荷物/深い/__macosx/", "荷物/深い/__macosx/._b.txt"]
KEPT = ["荷物/", "荷物/a.txt", "荷物/深い/", "荷物/深い/階層/", "荷物/深い/階層/b.txt",
        "荷物/Thumbs.db.txt", "荷物/my~$file.txt", "荷物/深い/階層/__MACOSX", "荷物/$~x.txt"]


class LeftoversTest(ArchiverCase):
    def setUp(self):
        super().setUp()
        self.base = self.path("src")
        for name in LEFTOVERS + KEPT:
            if name.endswith("/"):
                os.makedirs(self.path("src", name), exist_ok=True)
            else:
                self.write(os.path.join("src", name), name.encode("utf-8"))

    def names_7z(self, archive):
        p = subprocess.run(["7z", "l", "-slt", archive], stdout=subprocess.PIPE, env=dict(os.environ, LC_ALL="C.UTF-8"))
        return {l[7:] for l in p.stdout.decode("utf-8").splitlines() if l.startswith("Path = ")} - {archive}

    def test_left_out_at_every_depth_only_when_asked(self):
        cases = [
            # (name, options, items, entries expected)
            ("off by default", b"-qrS", ["荷物"], LEFTOVERS + KEPT),
            ("left out at every depth", b"-qrSL", ["荷物"], KEPT),
            ("grouped with others, hidden ones too", b"-qrLS", ["荷物"], KEPT),
            ("an item that is itself one is packed", b"-qrSL", ["荷物/Thumbs.db", "荷物/~$報告.docx", "荷物/__MACOSX"],
             ["荷物/Thumbs.db", "荷物/~$報告.docx", "荷物/__MACOSX/", "荷物/__MACOSX/._a.txt", "荷物/__MACOSX/中/",
              "荷物/__MACOSX/中/x.txt"]),
        ]
        for name, options, items, expected in cases:
            with self.subTest(case=name):
                archive = self.path("l.zip")
                line = b" ".join([options, quoted(win(archive)), quoted(win(self.base) + b"\\")] +
                                 [quoted(i.encode("cp932")) for i in items])
                r = run_zip(line)
                self.assertEqual(r.rcs, [0], r.text)
                got = read_all(archive)
                self.assertEqual(set(got), set(expected))
                for entry, data in got.items():
                    if data is not None:
                        self.assertEqual(data, entry.encode("utf-8"))
                flat = {e.rstrip("/") for e in expected}
                self.assertEqual(self.names_7z(archive), flat)
                self.assertEqual({n.rstrip("/") for n in bsdtar_names(archive)}, flat)
                os.unlink(archive)


if __name__ == "__main__":
    unittest.main(verbosity=2)
