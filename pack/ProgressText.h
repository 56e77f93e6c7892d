#pragma once
// What the progress window and the notification-area tip say, from the
// batch's figures; no window needed.

#include "framework/CString.h"

// Thousandths done, 0..1000 (0 while the total is unknown).
int ProgressPermille(unsigned long long done, unsigned long long total);
// "42%".
CString PercentText(unsigned long long done, unsigned long long total);
// "12.3 MB / 250.0 MB" (KB below 1 MB, bytes below 1 KB; units of 1024).
CString BytesText(unsigned long long done, unsigned long long total);
// "経過 0:05　残り 0:07": remaining from the pace so far, "--:--" until
// there is one; hours shown once reached ("1:02:03").
CString TimeText(unsigned long long elapsedMs, unsigned long long done, unsigned long long total);
// Told after a stop: how many items were packed, and the first that was not.
CString StoppedText(size_t packed, size_t items, const char* firstNotPacked);
// The error box: the fixed first line, then the archiver's reason if any.
CString FailureText(const char* reason);
