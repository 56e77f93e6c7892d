/*
 * Turns a batch's byte counts and elapsed time into the texts of the progress window. These are
 * thousandths for the bar, a percent, sizes in units of 1024, elapsed and remaining clock times,
 * and the stop and error messages. Format renders each piece through swprintf into a 128-character
 * buffer, and Size and Clock build on it.
 */
#include "pack/ProgressText.h"

#include <cwchar>

namespace {

template <class... Args> std::wstring Format(const wchar_t* format, Args... args)
{
    wchar_t text[128];
    std::swprintf(text, sizeof text / sizeof text[0], format, args...);
    return text;
}

std::wstring Size(unsigned long long bytes)
{
    if (bytes < 1024) return Format(L"%llu B", bytes);
    // Example: 1,536 bytes is 1.5 after the division and reads "1.5 KB".
    if (bytes < 1024ull * 1024) return Format(L"%.1f KB", bytes / 1024.0);
    if (bytes < 1024ull * 1024 * 1024) return Format(L"%.1f MB", bytes / (1024.0 * 1024));
    return Format(L"%.2f GB", bytes / (1024.0 * 1024 * 1024));
}

std::wstring Clock(unsigned long long seconds)
{
    // Example: 3,723 s reads "1:02:03"; 125 s has no hours and reads "2:05".
    if (seconds >= 3600) return Format(L"%llu:%02llu:%02llu", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return Format(L"%llu:%02llu", seconds / 60, seconds % 60);
}

} // namespace

int ProgressPermille(unsigned long long done, unsigned long long total)
{
    if (total == 0) return 0;
    if (done >= total) return 1000;
    // Split so that sizes near the top of the range cannot overflow; never
    // "done" before it is.
    const int permille = static_cast<int>(done / total * 1000 + (done % total) * 1000.0 / total);
    return permille > 999 ? 999 : permille;
}

int ShownPermille(int shown, unsigned long long done, unsigned long long total, bool counting)
{
    // While the total is still being counted it is only a floor, so the bar stays where it was.
    if (counting) return shown;
    const int now = ProgressPermille(done, total);
    // Keeping the larger value stops a grown total from pulling the bar back.
    return now > shown ? now : shown;
}

std::wstring PercentText(int permille) { return Format(L"%d%%", permille / 10); }

std::wstring BytesText(unsigned long long done, unsigned long long total, bool counting)
{
    return Size(done) + L" / " + (counting ? std::wstring(L"集計中") : Size(total));
}

std::wstring TimeText(unsigned long long elapsedMs, unsigned long long done, unsigned long long total, bool counting)
{
    std::wstring remaining = L"--:--";
    // A pace needs a second and some bytes behind it, and the whole to go by.
    if (!counting && done > 0 && total >= done && elapsedMs >= 1000) {
        // Remaining bytes times milliseconds per byte so far. Example: 10 MB of 30 MB in 5,000 ms
        // gives 20 * 5000 / 10 / 1000 = 10 s, and + 0.5 rounds it to "0:10".
        const double rest = static_cast<double>(total - done) * elapsedMs / done / 1000.0;
        remaining = Clock(static_cast<unsigned long long>(rest + 0.5));
    }
    return L"経過 " + Clock(elapsedMs / 1000) + L"　残り " + remaining;
}

std::wstring StoppedText(size_t packed, size_t items, const wchar_t* firstNotPacked)
{
    // Counts are cast to unsigned to match %u.
    std::wstring s = Format(L"圧縮を中止しました\n圧縮済み: %u / %u 件", static_cast<unsigned>(packed), static_cast<unsigned>(items));
    // " ほか" follows the name only when more than one item was left unpacked.
    if (packed < items && firstNotPacked) s += std::wstring(L"\n未圧縮: ") + firstNotPacked + (items - packed > 1 ? L" ほか" : L"");
    return s;
}

std::wstring FailureText(const std::wstring& reason)
{
    std::wstring s = L"圧縮エラーが発生しました";
    if (!reason.empty()) s += L"\n" + reason;
    return s;
}
