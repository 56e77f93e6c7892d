"""zip32j.dll's wide exports, ZipW and ZipWithProgressW: any name the file
system holds, as item, inside a folder, as base folder, archive folder and
archive name, read back by zipfile, 7z and bsdtar; one name form per call;
passwords; and the ANSI exports still giving today's bytes."""

import hashlib
import os
import random
import shutil
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ziptest import ArchiverCase, bsdtar_names, extras, run_zip, snapshot, stored_name, win, win_text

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

NAMES = ["café ü", "見積〜最終", "価格−改定", "😀写真", "中文简体", "한국어", "資料ソポ"]
UNICODE_PATH = 0x7075
STOPPED = 2


def line(options, archive, base, items, password=None):
    """A command line as text, every path quoted, as the program builds it."""
    words = [options + ("P" if password is not None else "")]
    if password is not None:
        words.append('"' + password.replace('"', '""') + '"')
    words += ['"%s"' % win_text(archive), '"%s\\"' % win_text(base)]
    words += ['"%s"' % i.replace("/", "\\") for i in items]
    return " ".join(words)


def in_cp932(text):
    try:
        return text.encode("cp932").decode("cp932") == text
    except UnicodeEncodeError:
        return False


def seven_names(archive):
    p = subprocess.run(["7z", "l", "-slt", archive], stdout=subprocess.PIPE,
                       env=dict(os.environ, LC_ALL="C.UTF-8"))
    lines = p.stdout.decode("utf-8").splitlines()
    return {l[7:] for l in lines if l.startswith("Path = ")} - {archive}


def peer_extract(archive, name, password):
    """One entry's bytes through 7z and bsdtar, the password as UTF-8."""
    seven = subprocess.run(["7z", "x", "-so", "-p" + password, archive, name], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, env=dict(os.environ, LC_ALL="C.UTF-8"))
    tar = subprocess.run(["bsdtar", "--passphrase", password, "-xOf", archive, name], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL)
    return (seven.stdout if seven.returncode == 0 else None), (tar.stdout if tar.returncode == 0 else None)


class WideCase(ArchiverCase):
    def assertNamesExact(self, archive, expected, utf8):
        """Every reader sees exactly the expected {name: data or None}, each
        name stored in the one form asked for."""
        with zipfile.ZipFile(archive) as z:
            got = {}
            for info in z.infolist():
                name = stored_name(info)
                got[name] = None if info.is_dir() else z.read(info)
                plain = name.isascii()
                self.assertEqual(bool(info.flag_bits & 0x800), utf8 and not plain, name)
                self.assertEqual(UNICODE_PATH in extras(info.extra), not utf8 and not plain, name)
                if utf8:  # zipfile reads the flag alone: the name as stored is the name
                    self.assertEqual(info.filename, name)
        self.assertEqual(got, expected)
        self.assertEqual(seven_names(archive), {n.rstrip("/") for n in expected})
        self.assertEqual(bsdtar_names(archive), set(expected))


class RoutesTest(WideCase):
    """Each name on each route through ZipW, with and without -U."""

    # (route, how it is laid out and called) -> (base, archive, items, expected entries)
    def route(self, route, name, top):
        os.makedirs(top)
        base = os.path.join(top, "src")
        data = ("%s in %s" % (name, route)).encode("utf-8")
        archive = os.path.join(top, "出力", "a.zip")
        if route == "file item":
            files, items, expected = {name + ".txt": data}, [name + ".txt"], {name + ".txt": data}
        elif route == "folder item":
            files, items = {name + "/a.txt": data}, [name]
            expected = {name + "/": None, name + "/a.txt": data}
        elif route == "inside a folder":
            files, items = {"包/" + name + ".txt": data, "包/" + name + "/b.txt": data}, ["包"]
            expected = {"包/": None, "包/" + name + ".txt": data, "包/" + name + "/": None, "包/" + name + "/b.txt": data}
        elif route == "base folder":
            base = os.path.join(top, "Überordner", name)
            files, items, expected = {"data.txt": data}, ["data.txt"], {"data.txt": data}
        elif route == "archive folder":
            archive = os.path.join(top, "出力é", name, "a.zip")
            files, items, expected = {"data.txt": data}, ["data.txt"], {"data.txt": data}
        else:  # "archive name"
            archive = os.path.join(top, "出力é", name + ".zip")
            files, items, expected = {"data.txt": data}, ["data.txt"], {"data.txt": data}
        for rel, content in files.items():
            path = os.path.join(base, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(content)
        os.makedirs(os.path.dirname(archive), exist_ok=True)
        return base, archive, items, expected

    ROUTES = ["file item", "folder item", "inside a folder", "base folder", "archive folder", "archive name"]

    def test_every_name_on_every_route(self):
        rows, lines = [], []
        for n, name in enumerate(NAMES):
            for r, route in enumerate(self.ROUTES):
                for options in ["-qrS", "-qrSU"]:
                    top = self.path("%d-%d%s" % (n, r, options[-1]))
                    base, archive, items, expected = self.route(route, name, top)
                    rows.append((name, route, options, archive, expected))
                    lines.append(line(options, archive, base, items))
        result = run_zip(*lines)
        self.assertEqual(len(result.rcs), len(rows), result.text)
        for (name, route, options, archive, expected), rc, out in zip(rows, result.rcs, result.outputs):
            with self.subTest(name=name, route=route, options=options):
                self.assertEqual(rc, 0, out)
                # Stored in UTF-8 when asked for, or when one entry of the call needs it.
                utf8 = options.endswith("U") or not all(in_cp932(e) for e in expected)
                self.assertNamesExact(archive, expected, utf8)


class OneFormTest(WideCase):
    """When one new entry needs UTF-8, every new entry of the call is stored
    so: zipfile, which ignores the Unicode Path field, sees one folder."""

    def setUp(self):
        super().setUp()
        self.base = self.path("src")
        self.write("src/包/価格−改定.txt", b"minus")
        self.write("src/包/資料ソポ.txt", b"kana")
        self.write("src/後から.txt", b"later")
        self.write("src/表.txt", b"cp932")

    def test_one_form_through_both_exports(self):
        expected = {"包/": None, "包/価格−改定.txt": b"minus", "包/資料ソポ.txt": b"kana"}
        for export in ["Zip", "ZipW"]:
            with self.subTest(export=export):
                archive = self.path(export, "a.zip")
                os.makedirs(os.path.dirname(archive))
                text = line("-qrS", archive, self.base, ["包"])
                r = run_zip(text.encode("cp932") if export == "Zip" else text)
                self.assertEqual(r.rcs, [0], r.text)
                with zipfile.ZipFile(archive) as z:
                    self.assertEqual({i.filename for i in z.infolist()}, set(expected))
                self.assertNamesExact(archive, expected, utf8=True)

    def test_append_keeps_old_entries_and_gives_new_ones_one_form(self):
        archive = self.path("out", "a.zip")
        os.makedirs(self.path("out"))
        r = run_zip(line("-qrS", archive, self.base, ["表.txt"]))
        self.assertEqual(r.rcs, [0], r.text)
        with open(archive, "rb") as f:
            before = f.read()
        with zipfile.ZipFile(archive) as z:
            entries_end = z.start_dir
        r = run_zip(line("-qrS", archive, self.base, ["包", "後から.txt"]))
        self.assertEqual(r.rcs, [0], r.text)
        with open(archive, "rb") as f:
            self.assertEqual(f.read(entries_end), before[:entries_end])
        with zipfile.ZipFile(archive) as z:
            forms = {stored_name(i): bool(i.flag_bits & 0x800) for i in z.infolist()}
        self.assertEqual(forms, {"表.txt": False, "包/": True, "包/価格−改定.txt": True, "包/資料ソポ.txt": True,
                                 "後から.txt": True})


class PasswordTest(WideCase):
    def setUp(self):
        super().setUp()
        self.base = self.path("src")
        self.write("src/価格−改定.txt", b"secret data " * 1000)
        os.makedirs(self.path("out"))

    def test_traditional_refuses_what_code_page_932_cannot_hold(self):
        old = self.path("out", "old.zip")
        r = run_zip(line("-qrS", old, self.base, ["価格−改定.txt"]))
        self.assertEqual(r.rcs, [0], r.text)
        for password in ["café", "見積〜最終", "pass😀"]:
            for archive in [self.path("out", "new.zip"), old]:
                with self.subTest(password=password, archive=os.path.basename(archive)):
                    before = snapshot(self.path("out"))
                    r = run_zip(line("-qrS", archive, self.base, ["価格−改定.txt"], password))
                    self.assertEqual(r.rcs, [1], r.text)
                    self.assertIn("「ZIP標準（互換性重視）」の暗号化では使えない文字", r.outputs[0])
                    self.assertIn("「AES-256（安全）」を選んでください", r.outputs[0])
                    self.assertEqual(snapshot(self.path("out")), before)

    def test_aes_takes_any_password_as_utf8(self):
        archive = self.path("out", "aes.zip")
        password = "pässwörd 見積〜最終😀"
        r = run_zip(line("-qrSA", archive, self.base, ["価格−改定.txt"], password))
        self.assertEqual(r.rcs, [0], r.text)
        data = b"secret data " * 1000
        self.assertEqual(peer_extract(archive, "価格−改定.txt", password), (data, data))
        self.assertEqual(peer_extract(archive, "価格−改定.txt", "pässwörd ?????"), (None, None))

    def test_same_password_same_key_through_either_export(self):
        """A password code page 932 holds keys alike through Zip and ZipW:
        its code page 932 bytes for the traditional form, UTF-8 for AES."""
        self.write("src/表.txt", b"table " * 500)
        password = "表ソ能パス"
        for options in ["-qrS", "-qrSA"]:
            for export in ["Zip", "ZipW"]:
                with self.subTest(options=options, export=export):
                    archive = self.path("out", "%s%s.zip" % (export, options))
                    text = line(options, archive, self.base, ["表.txt"], password)
                    r = run_zip(text.encode("cp932") if export == "Zip" else text)
                    self.assertEqual(r.rcs, [0], r.text)
                    if options == "-qrS":
                        with zipfile.ZipFile(archive) as z:
                            self.assertEqual(z.read("表.txt".encode("cp932").decode("cp437"),
                                                    pwd=password.encode("cp932")), b"table " * 500)
                    else:
                        self.assertEqual(peer_extract(archive, "表.txt", password), (b"table " * 500,) * 2)


class ProgressAndReasonTest(WideCase):
    def setUp(self):
        super().setUp()
        self.base = self.path("Überordner")
        self.write("Überordner/😀写真/見積〜最終.bin", os.urandom(3 * 1024 * 1024))
        self.write("Überordner/😀写真/한국어.txt", b"hangul")

    def test_progress_names_entries_exactly_and_a_stop_leaves_nothing(self):
        out = self.path("出力é")
        os.makedirs(out)
        archive = os.path.join(out, "😀.zip")
        r = run_zip(line("-qrS", archive, self.base, ["😀写真"]), progress=True)
        self.assertEqual(r.rcs, [0], r.text)
        named = list(dict.fromkeys(e for _, _, e in r.progress[:-1]))
        self.assertEqual(named, ["😀写真/見積〜最終.bin", "😀写真/한국어.txt"])
        self.assertEqual(r.progress[-1][2], "")
        os.unlink(archive)
        r = run_zip(line("-qrS", archive, self.base, ["😀写真"]), progress=True, stop_bytes=1024 * 1024)
        self.assertEqual(r.rcs, [STOPPED], r.text)
        self.assertEqual(r.outputs, ["中止しました"])
        self.assertEqual(os.listdir(out), [])

    def test_reason_names_the_path_exactly_and_is_clipped_whole(self):
        archive = self.path("出力é", "a.zip")
        os.makedirs(os.path.dirname(archive))
        r = run_zip(line("-qrS", archive, self.base, ["😀写真/価格−改定.txt"]))
        self.assertEqual(r.rcs, [1], r.text)
        reason = r.outputs[0]
        self.assertIn(win_text(self.path("Überordner", "😀写真", "価格−改定.txt")), reason)
        # Clipped at every size around the emoji: a prefix, never half of it.
        at = len(reason[:reason.index("😀")].encode("utf-16-le")) // 2
        sizes = range(at, at + 4)
        for size in sizes:
            clipped = run_zip(line("-qrS", archive, self.base, ["😀写真/価格−改定.txt"]), outsize=size)
            with self.subTest(size=size):
                self.assertEqual(clipped.code, 1, clipped.text)  # 3 would mean an overrun
                got = clipped.outputs[0]
                self.assertTrue(reason.startswith(got), got)
                self.assertLessEqual(len(got.encode("utf-16-le")) // 2, size - 1)
                self.assertNotIn("\ufffd", got)


    def test_reason_in_either_export(self):
        """Two names that differ only in case: ZipW names both exactly, Zip
        as it always has, '?' for what code page 932 lacks."""
        self.write("src/包/É.txt", b"upper")
        self.write("src/包/é.txt", b"lower")
        archive = self.path("out", "a.zip")
        os.makedirs(self.path("out"))
        text = line("-qrS", archive, self.path("src"), ["包"])
        for command, names in [(text, "包/É.txt と 包/é.txt"), (text.encode("cp932"), "包/?.txt と 包/?.txt")]:
            with self.subTest(export="ZipW" if isinstance(command, str) else "Zip"):
                r = run_zip(command)
                self.assertEqual(r.rcs, [1], r.text)
                self.assertEqual(r.outputs, ["大文字と小文字だけが違う名前は同じ書庫に入れられません: " + names])
                self.assertEqual(os.listdir(self.path("out")), [])


class AnsiBytesTest(ArchiverCase):
    """Today's command lines keep giving today's archives through Zip, and
    ZipW gives the same bytes for the same command."""

    def test_zip_gives_todays_bytes(self):
        self.assertEqual(golden_hashes(self.tmp), GOLDEN)

    def test_zipw_gives_the_bytes_of_zip(self):
        base, out = golden_fixture(self.tmp)
        wide_out = self.path("wide")
        shutil.copytree(out, wide_out)
        for (archive, ansi), (_, wide) in zip(golden_commands(base, out), golden_commands(base, wide_out)):
            with self.subTest(command=ansi):
                a, w = run_zip(ansi), run_zip(wide.decode("cp932"))
                self.assertEqual((a.rcs, w.rcs), ([0], [0]), a.text + w.text)
                with open(os.path.join(out, archive), "rb") as f1, open(os.path.join(wide_out, archive), "rb") as f2:
                    self.assertEqual(f1.read(), f2.read())


if __name__ == "__main__":
    unittest.main(verbosity=2)
