#include "pack/ProgressText.h"

namespace {

CString Size(unsigned long long bytes)
{
    CString s;
    if (bytes < 1024)
        s.Format("%llu B", bytes);
    else if (bytes < 1024ull * 1024)
        s.Format("%.1f KB", bytes / 1024.0);
    else if (bytes < 1024ull * 1024 * 1024)
        s.Format("%.1f MB", bytes / (1024.0 * 1024));
    else
        s.Format("%.2f GB", bytes / (1024.0 * 1024 * 1024));
    return s;
}

CString Clock(unsigned long long seconds)
{
    CString s;
    if (seconds >= 3600)
        s.Format("%llu:%02llu:%02llu", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        s.Format("%llu:%02llu", seconds / 60, seconds % 60);
    return s;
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
    if (counting) return shown;
    const int now = ProgressPermille(done, total);
    return now > shown ? now : shown;
}

CString PercentText(int permille)
{
    CString s;
    s.Format("%d%%", permille / 10);
    return s;
}

CString BytesText(unsigned long long done, unsigned long long total, bool counting)
{
    return Size(done) + " / " + (counting ? CString("集計中") : Size(total));
}

CString TimeText(unsigned long long elapsedMs, unsigned long long done, unsigned long long total, bool counting)
{
    CString remaining("--:--");
    // A pace needs a second and some bytes behind it, and the whole to go by.
    if (!counting && done > 0 && total >= done && elapsedMs >= 1000) {
        const double rest = static_cast<double>(total - done) * elapsedMs / done / 1000.0;
        remaining = Clock(static_cast<unsigned long long>(rest + 0.5));
    }
    return "経過 " + Clock(elapsedMs / 1000) + "　残り " + remaining;
}

CString StoppedText(size_t packed, size_t items, const char* firstNotPacked)
{
    CString s;
    s.Format("圧縮を中止しました\n圧縮済み: %u / %u 件", static_cast<unsigned>(packed), static_cast<unsigned>(items));
    if (packed < items && firstNotPacked) s += CString("\n未圧縮: ") + firstNotPacked + (items - packed > 1 ? " ほか" : "");
    return s;
}

CString FailureText(const char* reason)
{
    CString s("圧縮エラーが発生しました");
    if (reason && *reason) s += CString("\n") + reason;
    return s;
}
