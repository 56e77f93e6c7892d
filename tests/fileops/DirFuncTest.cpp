/*
 * Tests the folder operations (delete, clear, move, copy, and their sized forms) against real
 * trees in a temporary folder. Each case builds its tree with tree::Make, runs one operation on a
 * buffer prefilled so that stray writes show, and then checks three things: the returned failure
 * flag, the text left in the buffer (with "@" standing for the root), and the full listing of the
 * tree afterwards. Further tests check how texts are cut to sized and unsized buffers, and that
 * folder links made on the host under Wine are removed or reported, never followed.
 */
#include "lib/DirFunc.h"

#include "framework/Handles.h"
#include "tests/fileops/Tree.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Written at the start of every buffer. An operation that reports nothing must leave exactly this
// text, including its terminator.
const char kUntouched[] = "untouched";

// "@" at the start stands for the test's root folder; '/' for '\'. A null
// expected text means the buffer must be left as it was.
std::string Expand(const CString& root, const char* text)
{
    CString s(text);
    s.Replace("/", "\\");
    // Mid(1) drops only the "@", so the separator stays. With root "C:\t", the text "@/d/ro"
    // becomes "C:\t\d\ro".
    if (s.GetLength() > 0 && s[0] == '@') s = root + s.Mid(1);
    return s.c_str();
}

// failed is the operation's return value; text is the buffer up to its first terminator.
struct Outcome {
    bool failed;
    std::string text;
};

// Runs op with a buffer that shows what was written and checks that nothing
// lands beyond the terminator.
template <class Op>
Outcome WithBuffer(Op op)
{
    char buf[2048];
    std::memset(buf, 'X', sizeof buf);
    std::memcpy(buf, kUntouched, sizeof kUntouched);
    // The marker's own bytes (the first sizeof kUntouched) may stay behind a shorter text. If the
    // operation writes "", bytes 1 to 9 still hold "ntouched" and its terminator, so the scan
    // below skips them. Only the first stray byte past the marker is reported.
    const bool failed = op(buf);
    const size_t len = std::strlen(buf);
    for (size_t i = len + 1; i < sizeof buf; ++i)
        if (buf[i] != 'X' && i >= sizeof kUntouched) {
            ADD_FAILURE() << "byte " << i << " written beyond the text";
            break;
        }
    return {failed, std::string(buf, len)};
}

void ExpectText(const CString& root, const char* expected, const std::string& got)
{
    if (!expected)
        EXPECT_EQ(got, kUntouched);
    else
        EXPECT_EQ(test::Utf8(got), test::Utf8(Expand(root, expected)));
}

// One operation on one folder (dest null) or from one folder to another.
struct FolderCase {
    // Entries use the cases' notation: a trailing '/' is a folder, "=x" gives a file's content,
    // and a leading '!' marks the read-only entries. A null dest means a one-folder operation.
    const char* name;
    std::vector<std::string> before;
    const char* source;
    const char* dest;
    bool failed;
    const char* text;
    std::vector<std::string> after;
};

// Makes the case's tree, runs op(source, dest, buffer) on it and checks the
// result, the text and the tree left behind.
template <class Op>
void ExpectFolderOp(const FolderCase& c, Op op)
{
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    tree::Make(dir.Path(), c.before);
    const CString source = tree::At(dir.Path(), c.source);
    // A null dest becomes an empty CString, which the one-folder lambdas ignore.
    const CString dest = c.dest ? tree::At(dir.Path(), c.dest) : CString();
    const Outcome out = WithBuffer([&](char* buf) { return op(source, dest, buf); });
    EXPECT_EQ(out.failed, c.failed);
    ExpectText(dir.Path(), c.text, out.text);
    // The whole tree is compared, so any file or folder the operation leaves or creates beyond the
    // case's list fails the case.
    EXPECT_EQ(tree::List(dir.Path()), tree::Lines(c.after));
}

TEST(DirFuncTest, DeleteDirectory)
{
    // On failure the text is the path of the first entry that could not be removed. Folders above
    // a read-only file stay, while everything beside it goes. The "d2" case checks that a name
    // sharing the prefix is not caught.
    const FolderCase cases[] = {
        {"empty folder", {"d/"}, "d", nullptr, false, nullptr, {}},
        {"tree with Japanese names", {"d/表.txt=1", "d/ソ/能.bin=2", "d/ソ/空/", "d/ポ ト/.hidden=3"}, "d", nullptr, false,
         nullptr, {}},
        {"sibling with the same prefix stays", {"d/a=1", "d2/b=2"}, "d", nullptr, false, nullptr, {"d2/", "d2/b=2"}},
        {"missing folder", {}, "無い", nullptr, true, "@/無い", {}},
        {"read-only file deep down", {"!d/表/ソ/ro.txt=x"}, "d", nullptr, true, "@/d/表/ソ/ro.txt",
         {"d/", "d/表/", "d/表/ソ/", "d/表/ソ/ro.txt=x"}},
        {"read-only file on top", {"!d/ro=1"}, "d", nullptr, true, "@/d/ro", {"d/", "d/ro=1"}},
    };
    for (const auto& c : cases)
        ExpectFolderOp(c, [](const CString& folder, const CString&, char* buf) { return DeleteDirectory(folder, buf); });
}

TEST(DirFuncTest, ClearDirectory)
{
    // Unlike delete, a missing folder is not a failure here, and the folder itself is kept with
    // only its contents removed.
    const FolderCase cases[] = {
        {"missing folder", {}, "無い", nullptr, false, nullptr, {}},
        {"empty folder", {"d/"}, "d", nullptr, false, nullptr, {"d/"}},
        {"tree with Japanese names", {"d/表.txt=1", "d/ソ/能/x=2", "d/空/"}, "d", nullptr, false, nullptr, {"d/"}},
        {"read-only file in a subfolder", {"!d/表/ro=1"}, "d", nullptr, true, "@/d/表/ro", {"d/", "d/表/", "d/表/ro=1"}},
    };
    for (const auto& c : cases)
        ExpectFolderOp(c, [](const CString& folder, const CString&, char* buf) { return ClearDirectory(folder, buf); });
}

TEST(DirFuncTest, MoveFiles)
{
    // On success the buffer is set to "" rather than left alone, and the source folder always
    // remains, empty. When the destination lies inside the source, everything except the
    // destination moves into it. A name clash fails with the clashing source file's path and moves
    // nothing.
    const FolderCase cases[] = {
        {"source without entries", {"s/"}, "s", "d", false, "", {"s/"}},
        {"source holding only the destination", {"s/d/"}, "s", "s/d", false, "", {"s/", "s/d/"}},
        {"destination inside the source", {"s/a.txt=1", "s/表/ソ.txt=2", "s/d/"}, "s", "s/d", false, "",
         {"s/", "s/d/", "s/d/a.txt=1", "s/d/表/", "s/d/表/ソ.txt=2"}},
        {"destination created", {"s/x/表.txt=1", "s/y.txt=2"}, "s", "新", false, "",
         {"s/", "新/", "新/x/", "新/x/表.txt=1", "新/y.txt=2"}},
        {"final separators", {"s/x/表.txt=1", "s/y.txt=2"}, "s/", "新/", false, "",
         {"s/", "新/", "新/x/", "新/x/表.txt=1", "新/y.txt=2"}},
        {"read-only file moves", {"!s/ro=1"}, "s", "d", false, "", {"s/", "d/", "d/ro=1"}},
        {"destination parent missing", {"s/a=1"}, "s", "無い/d", true, "@/無い/dの作成に失敗しました", {"s/", "s/a=1"}},
        {"name taken in the destination", {"s/a=1", "d/a=2"}, "s", "d", true, "@/s/a", {"s/", "s/a=1", "d/", "d/a=2"}},
        {"missing source", {}, "無い", "d", false, "", {}},
        {"names ending in a trail byte 0x5C", {"s表/a=1"}, "s表", "新ソ", false, "", {"s表/", "新ソ/", "新ソ/a=1"}},
    };
    for (const auto& c : cases)
        ExpectFolderOp(c, [](const CString& source, const CString& dest, char* buf) {
            return MoveFiles(source, dest, buf);
        });
}

// dest comes before source to match CopyDirectory's argument order. added holds only what the copy
// creates.
struct CopyCase {
    const char* name;
    std::vector<std::string> before;
    const char* dest;
    const char* source;
    bool rename;
    const char* locked;  // a file held open without sharing during the copy
    bool failed;
    const char* text;
    std::vector<std::string> added;  // after = before + added
};

TEST(DirFuncTest, CopyDirectory)
{
    const std::vector<std::string> tree1 = {"s/a=1", "s/表/ソ=2", "s/空/", "!s/ro=3", "d/"};
    const std::vector<std::string> copy1 = {"d/s/", "d/s/a=1", "d/s/表/", "d/s/表/ソ=2", "d/s/空/", "d/s/ro=3"};
    const CopyCase cases[] = {
        {"fresh copy", tree1, "d", "s", false, nullptr, false, "", copy1},
        {"destination with a final separator", tree1, "d/", "s", false, nullptr, false, "", copy1},
        {"Japanese source into a new destination", {"表ソ/能=1"}, "新", "表ソ", false, nullptr, false, "",
         {"新/", "新/表ソ/", "新/表ソ/能=1"}},
        {"second run without rename", {"s/a=1", "d/s/"}, "d", "s", false, nullptr, true, "@/dの作成に失敗しました", {}},
        {"second run with rename", {"s/a=1", "d/s/"}, "d", "s", true, nullptr, false, "", {"d/s~1/", "d/s~1/a=1"}},
        {"missing source", {"d/"}, "d", "無い", false, nullptr, false, "", {"d/無い/"}},
        {"destination cannot be made", {"s/a=1"}, "無い/d", "s", false, nullptr, true,
         "@/無い/dはディレクトリでないか存在しません", {}},
        {"destination is a file", {"s/a=1", "f=x"}, "f", "s", false, nullptr, true, "@/fの作成に失敗しました", {}},
        {"file that cannot be read", {"s/表/lock=1", "d/"}, "d", "s", false, "s/表/lock", true, "@/s/表/",
         {"d/s/", "d/s/表/"}},
        {"destination inside the source", {"s/a=1", "s/sub/"}, "s/sub", "s", true, nullptr, true,
         "@/s/subはコピー元フォルダの中にあります", {}},
        {"destination inside the source, not there yet", {"s/a=1"}, "s/新", "s", false, nullptr, true,
         "@/s/新はコピー元フォルダの中にあります", {}},
        {"destination is the source", {"s/a=1"}, "s", "s", true, nullptr, true, "@/sはコピー元フォルダの中にあります", {}},
        {"destination inside the source, other case", {"src/a=1", "src/sub/"}, "SRC/sub", "src", false, nullptr, true,
         "@/SRC/subはコピー元フォルダの中にあります", {}},
        {"names ending in a trail byte 0x5C", {"表/a=1"}, "新ソ", "表", false, nullptr, false, "",
         {"新ソ/", "新ソ/表/", "新ソ/表/a=1"}},
        {"sibling sharing the source's prefix", {"s/a=1", "s2/"}, "s2", "s", false, nullptr, false, "",
         {"s2/s/", "s2/s/a=1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        tree::Make(dir.Path(), c.before);
        CHandle lock;
        // Share mode 0 keeps the copy from opening the file. The handle is released as soon as the
        // copy returns, before the tree is listed.
        if (c.locked)
            lock.Reset(CreateFileA(tree::At(dir.Path(), c.locked), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        const CString source = tree::At(dir.Path(), c.source), dest = tree::At(dir.Path(), c.dest);
        const Outcome out = WithBuffer([&](char* buf) { return CopyDirectory(dest, source, buf, c.rename); });
        lock.Reset();
        EXPECT_EQ(out.failed, c.failed);
        ExpectText(dir.Path(), c.text, out.text);
        std::vector<std::string> after = c.before;
        after.insert(after.end(), c.added.begin(), c.added.end());
        // The '!' only sets up the read-only attribute, so it is stripped before comparing with
        // the listing.
        for (auto& e : after)
            if (!e.empty() && e[0] == '!') e.erase(0, 1);
        // Folders on the way to the entries listed are there too.
        std::vector<std::string> withFolders;
        // The listing includes every folder on the way, so each parent prefix is added. For
        // example, "d/s/表/ソ=2" adds "d/", "d/s/", "d/s/表/" and itself. A folder entry's last
        // prefix is the folder itself, which is why it is not pushed again.
        for (const auto& e : after) {
            const std::string rel = e.substr(0, e.find('='));
            for (size_t slash = rel.find('/'); slash != std::string::npos; slash = rel.find('/', slash + 1))
                withFolders.push_back(rel.substr(0, slash + 1));
            if (rel.back() != '/') withFolders.push_back(e);
        }
        std::sort(withFolders.begin(), withFolders.end());
        // Sorting and then erasing with unique removes the prefixes that several entries share.
        withFolders.erase(std::unique(withFolders.begin(), withFolders.end()), withFolders.end());
        EXPECT_EQ(tree::List(dir.Path()), tree::Lines(withFolders));
    }
}

// Texts are cut on whole characters to the size given; nothing is written
// beyond it.
TEST(DirFuncTest, SizedBuffersNeverOverflow)
{
    test::TempDir dir;
    const CString missing = dir / "表表表";  // its path is the failure text
    const std::string full = missing.c_str();
    // The sizes cover no room, room for only the terminator, cuts inside and between the three
    // two-byte 表, exactly the text's length, and ample room.
    const size_t sizes[] = {0, 1, 2, full.size() - 4, full.size() - 3, full.size(), full.size() + 1, 2000};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        char buf[2100];
        std::memset(buf, 'X', sizeof buf);
        EXPECT_TRUE(DeleteDirectoryN(missing, buf, size));
        // For size 0 this checks that not even a terminator is written.
        for (size_t i = size; i < sizeof buf; ++i) ASSERT_EQ(buf[i], 'X') << "written at " << i;
        if (size == 0) continue;
        size_t expect = std::min(full.size(), size - 1);
        // The cut falls before 表 (two bytes) rather than inside it.
        if (expect < full.size() && expect >= full.size() - 6) expect = full.size() - 6 + ((expect - (full.size() - 6)) / 2) * 2;
        EXPECT_EQ(std::string(buf), full.substr(0, expect));
    }
    char small[8];
    std::memset(small, 'X', sizeof small);
    // The missing parent makes the copy fail. With room for 4 bytes, the text is cut to the root's
    // first three bytes and a terminator, and byte 4 stays 'X'.
    EXPECT_TRUE(CopyDirectoryN(dir / "無い\\d", dir / "s", small, 4, false));
    EXPECT_EQ(std::string(small, 4), std::string(dir.Path().c_str(), 3) + '\0');
    EXPECT_EQ(small[4], 'X');
    small[0] = 'X';
    // The missing source succeeds as in MoveFiles. With size 0, small[0], reset just above, must
    // stay untouched.
    EXPECT_FALSE(MoveFilesN(dir / "s", dir / "d", small, 0));
    EXPECT_EQ(small[0], 'X');
    // A null buffer is accepted and only the return value reports the outcome.
    EXPECT_FALSE(ClearDirectoryN(dir / "無い", nullptr, 100));
    EXPECT_TRUE(DeleteDirectory(dir / "無い", nullptr));
}

// The unsized forms stop at 1024 bytes, however long the text would be.
TEST(DirFuncTest, UnsizedBufferHasAFixedLimit)
{
    test::TempDir dir;
    const CString longPath = dir.Path() + "\\" + CString('a', 1500);
    std::vector<char> buf(4096, 'X');
    EXPECT_TRUE(DeleteDirectory(longPath, buf.data()));
    // The 1500-byte name makes the path fail to delete. The text is cut to 1023 bytes, with the
    // terminator at index 1023, so the check starts at 1024.
    EXPECT_EQ(std::string(buf.data()), std::string(longPath.c_str(), 1023));
    for (size_t i = 1024; i < buf.size(); ++i) ASSERT_EQ(buf[i], 'X') << "written at " << i;
}

// Runs a host program (Wine starts those too) and waits for it.
void RunHost(std::string cmd)
{
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // cmd is taken by value because CreateProcessA needs a writable command line.
    ASSERT_TRUE(CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    // The wait is bounded at 10 s, so a hung host program does not stop the test.
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

// Host symbolic links are what Wine 8 shows as links to folders (directory
// and reparse-point attributes); it makes none itself (CreateSymbolicLink
// succeeds without a link, junctions are refused) and cannot remove one.
class HostLinks {
public:
    // The root's host path is empty outside Wine, which makes Available() false.
    explicit HostLinks(const CString& root) : m_root(UnixName(root)) {}
    ~HostLinks()
    {
        // rm -f on a link removes the link, not the folder it points at.
        for (const std::string& link : m_links) RunHost("Z:\\bin\\rm -f " + m_root + "/" + link);
    }
    bool Available() const { return !m_root.empty(); }
    // link (relative, '/') to target (relative); false when none shows.
    bool Make(const CString& root, const std::string& link, const std::string& target)
    {
        RunHost("Z:\\bin\\ln -s " + m_root + "/" + target + " " + m_root + "/" + link);
        // The link is recorded before the check, so the destructor removes it even when it never
        // shows.
        m_links.push_back(link);
        CString windows = root + "\\" + link.c_str();
        windows.Replace("/", "\\");
        // Wine does not wait for host programs: look until the link shows.
        DWORD attributes = INVALID_FILE_ATTRIBUTES;
        // Polls up to 100 times, 50 ms apart, which is about 5 s in all.
        for (int i = 0; i < 100 && attributes == INVALID_FILE_ATTRIBUTES; ++i) {
            attributes = GetFileAttributesA(windows);
            if (attributes == INVALID_FILE_ATTRIBUTES) Sleep(50);
        }
        // Something at the path is not enough; it must carry the reparse-point attribute to count
        // as a folder link.
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    }

private:
    static std::string UnixName(const CString& path)
    {
        using Fn = char*(__cdecl*)(const WCHAR*);
        auto fn = reinterpret_cast<Fn>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
        if (!fn) return std::string();
        WCHAR wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH);
        char* name = fn(wide);
        if (!name) return std::string();
        std::string out = name;
        // The name returned by wine_get_unix_file_name is freed on the process heap once copied.
        HeapFree(GetProcessHeap(), 0, name);
        return out;
    }
    std::string m_root;
    std::vector<std::string> m_links;
};

// A link to a folder, met inside the tree or given as the folder itself, is
// removed as a link (Windows) or reported where it cannot be (Wine); the
// folder it points at keeps everything.
TEST(DirFuncTest, LinksAreNeverFollowed)
{
    const struct {
        const char* name;
        const char* path;   // given to the operation
        bool clear;         // ClearDirectory, else DeleteDirectory
        const char* link;   // the link the operation meets
        bool refused;       // fails even where links can be removed
    } cases[] = {
        {"delete, link inside", "tree", false, "tree/link", false},
        {"delete, folder is a link", "link", false, "link", false},
        {"clear, link inside", "tree", true, "tree/link", false},
        {"clear, folder is a link", "link", true, "link", true},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        tree::Make(dir.Path(), {"target/keep.txt=1", "target/sub/deep.txt=2", "tree/a=2"});
        HostLinks links(dir.Path());
        // GTEST_SKIP returns from the test, so the remaining cases are skipped too.
        if (!links.Available()) GTEST_SKIP() << "not under Wine";
        if (!links.Make(dir.Path(), c.link, "target")) GTEST_SKIP() << "no folder link could be made";

        // Keeps "untouched" unless the operation writes a text, which lets a failure's text be
        // compared to the link's path.
        char buf[1024] = "untouched";
        const CString path = dir / c.path;
        // Whatever the outcome, the target's files must survive, which shows the link was not
        // followed.
        const bool failed = c.clear ? ClearDirectory(path, buf) : DeleteDirectory(path, buf);
        EXPECT_EQ(test::ReadBytes(dir / "target\\keep.txt"), "1") << c.name;
        EXPECT_EQ(test::ReadBytes(dir / "target\\sub\\deep.txt"), "2") << c.name;
        CString link = dir / c.link;
        link.Replace("/", "\\");
        const bool linkGone = !test::Exists(link);
        // A refused case must fail. A case that fails where links cannot be removed must name the
        // link and leave it in place. Otherwise the link must be gone.
        if (c.refused || failed) {
            EXPECT_TRUE(failed) << c.name;
            EXPECT_EQ(std::string(buf), link.c_str()) << c.name;
            EXPECT_FALSE(linkGone) << c.name;
        } else {
            EXPECT_TRUE(linkGone) << c.name;
        }
    }
}

} // namespace
