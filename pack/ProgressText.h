#pragma once
// What the progress window and the notification-area tip say, from the
// batch's figures; no window needed. Texts are UTF-16, so a name outside the
// code page is shown exactly.

#include <string>

// Thousandths done, 0..1000 (0 while the total is unknown).
int ProgressPermille(unsigned long long done, unsigned long long total);
// The thousandths to show next, after shown: the figures' own, but never
// fewer than shown (a total that grows does not move the bar back), and
// shown as it is while counting (the total is only a floor then).
int ShownPermille(int shown, unsigned long long done, unsigned long long total, bool counting);
// "42%" of thousandths done.
std::wstring PercentText(int permille);
// "12.3 MB / 250.0 MB" (KB below 1 MB, bytes below 1 KB; units of 1024);
// while counting the total reads "集計中".
std::wstring BytesText(unsigned long long done, unsigned long long total, bool counting = false);
// "経過 0:05　残り 0:07": remaining from the pace so far, "--:--" until
// there is one or while counting; hours shown once reached ("1:02:03").
std::wstring TimeText(unsigned long long elapsedMs, unsigned long long done, unsigned long long total,
                      bool counting = false);
// Told after a stop: how many items were packed, and the first that was not.
std::wstring StoppedText(size_t packed, size_t items, const wchar_t* firstNotPacked);
// The error box: the fixed first line, then the archiver's reason if any.
std::wstring FailureText(const std::wstring& reason);
