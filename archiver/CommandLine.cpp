/*
 * Parses one command line, ANSI or UTF-16, into a BasicZipCommand through one template Parser.
 * SplitWords first cuts the line into words and remembers which ones held quotes. Parse then reads
 * each option word letter by letter and hands the remaining words out as archive, optional base
 * folder and items. The Rules type supplies what differs between the encodings: how many units
 * make one whole character, the trailing-backslash test, and the error text naming the unknown
 * letter.
 */
#include "archiver/CommandLine.h"

#include "archiver/AnsiText.h"
#include "archiver/WideText.h"

namespace {

// What differs between ANSI and UTF-16 text: whole characters, and the
// option letter a reason names.
struct AnsiRules {
    static int CharLen(const char* p) { return ansi::CharLen(p); }
    static bool EndsWithBackslash(const std::string& s) { return ansi::EndsWithBackslash(s); }
    static Status UnknownOption(const std::string& word, size_t at)
    {
        return Status::Fail(std::string("不明なオプションです: -") + word[at]);
    }
};

struct WideRules {
    static int CharLen(const wchar_t* p) { return wide::CharLen(p); }
    static bool EndsWithBackslash(const std::wstring& s) { return wide::EndsWithBackslash(s); }
    static Status UnknownOption(const std::wstring& word, size_t at)
    {
        // The wide message names the whole character, which takes two units for a surrogate pair.
        // The narrow message gets the letter only when it is ASCII, and '?' otherwise.
        const std::wstring letter = word.substr(at, size_t(wide::CharLen(word.c_str() + at)));
        const wchar_t c = letter[0];
        // Writing the empty L"" literal next to the narrow literal makes the whole concatenation a
        // wide literal.
        return Status::Fail(std::string("不明なオプションです: -") + (c < 0x80 ? char(c) : '?'),
                            L"" "不明なオプションです: -" + letter);
    }
};

template <class Char, class Rules>
struct Parser {
    using String = std::basic_string<Char>;

    struct Word {
        String text;
        bool quoted = false;
    };

    static bool IsBlank(Char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // A quote toggles quoting anywhere inside a word, so a"b c"d is one word, ab cd. A lone ""
    // yields an empty word that is marked quoted and kept as an argument. A line of only blanks
    // gives no words and succeeds.
    static Status SplitWords(const Char* line, std::vector<Word>& words)
    {
        const Char* p = line;
        for (;;) {
            while (IsBlank(*p)) ++p;
            if (!*p) return Status();
            Word w;
            bool inQuotes = false;
            while (*p && (inQuotes || !IsBlank(*p))) {
                if (*p == '"') {
                    // Only inside quotes does a doubled quote stand for one quote. Outside, ""
                    // opens and closes quoting at once, adds nothing and marks the word quoted.
                    if (inQuotes && p[1] == '"') {
                        w.text += Char('"');
                        p += 2;
                    } else {
                        inQuotes = !inQuotes;
                        w.quoted = true;
                        ++p;
                    }
                    continue;
                }
                // Stepping by whole characters keeps a trail byte that equals a quote or a blank
                // from being read as one.
                const int n = Rules::CharLen(p);
                w.text.append(p, n);
                p += n;
            }
            if (inQuotes) return Status::Fail("コマンドラインの引用符が閉じていません");
            words.push_back(std::move(w));
        }
    }

    static Status Parse(const Char* line, BasicZipCommand<String>& command)
    {
        // The command is reset first, so a failed parse never leaves fields from an earlier
        // command.
        command = BasicZipCommand<String>();
        if (!line) return Status::Fail("コマンドラインがありません");
        std::vector<Word> words;
        ZIP_TRY(SplitWords(line, words));

        std::vector<String> args;
        for (size_t i = 0; i < words.size(); ++i) {
            const Word& w = words[i];
            // A word is an option only when it is unquoted, at least two units long and starts
            // with '-'. So "-" alone and "-q" written in quotes are both arguments.
            if (w.quoted || w.text.size() < 2 || w.text[0] != '-') {
                args.push_back(w.text);
                continue;
            }
            for (size_t k = 1; k < w.text.size(); ++k) {
                const Char c = w.text[k];
                if (c == 'q') command.quiet = true;
                else if (c == 'r') command.recurse = true;
                else if (c == 'S') command.includeHidden = true;
                else if (c == 'A') command.aes = true;
                else if (c == 'U') command.utf8Names = true;
                else if (c == 'N') command.check = false;
                else if (c == 'L') command.skipLeftovers = true;
                else if (c == 'P') {
                    // P ends its group. In -qPsecret the rest of the word, "secret", is the
                    // password. In -qP pw the next word is taken, even when it starts with '-'.
                    command.encrypt = true;
                    if (k + 1 < w.text.size()) {
                        command.password = w.text.substr(k + 1);
                    } else if (i + 1 < words.size()) {
                        command.password = words[++i].text;
                    }
                    // A -P that ends the line, or that is followed by "", leaves the password
                    // empty and fails.
                    if (command.password.empty()) return Status::Fail("-P の後にパスワードがありません");
                    break;
                } else {
                    return Rules::UnknownOption(w.text, k);
                }
            }
        }

        if (args.empty()) return Status::Fail("書庫が指定されていません");
        command.archive = args[0];
        size_t first = 1;
        // The base folder is the second word when it ends in a backslash and an item follows.
        if (args.size() >= 2 && Rules::EndsWithBackslash(args[1])) {
            command.base = args[1];
            first = 2;
        }
        for (size_t i = first; i < args.size(); ++i) command.items.push_back(args[i]);
        // An archive named by a quoted "" reaches this point empty.
        if (command.archive.empty()) return Status::Fail("書庫が指定されていません");
        if (command.items.empty()) return Status::Fail("圧縮するファイルまたはフォルダーが指定されていません");
        for (const String& item : command.items)
            if (item.empty()) return Status::Fail("名前が空の項目があります");
        return Status();
    }
};

} // namespace

Status ParseCommand(const char* line, ZipCommand& command)
{
    return Parser<char, AnsiRules>::Parse(line, command);
}

Status ParseCommand(const wchar_t* line, ZipCommandW& command)
{
    return Parser<wchar_t, WideRules>::Parse(line, command);
}
