/*
 * Keeps the byte counts and the current entry name, and Report passes them to whichever callback
 * was given. Once the callback returns false, it is not called again and each report fails.
 */
#include "archiver/Progress.h"

#include "archiver/AnsiText.h"

Status Progress::Advance(uint64_t bytes, const std::wstring& entry)
{
    m_done += bytes;
    // A file that grew since it was listed must not show more than all.
    if (m_done > m_total) m_total = m_done;
    if (entry != m_entry) {
        m_entry = entry;
        // The ANSI text is built only for the narrow callback, and only when the entry changes.
        if (m_callback && !ansi::FromWide(entry, m_entryText)) m_entryText = ansi::ToUtf8(entry);
    }
    return Report(false);
}

Status Progress::Check() { return Report(false); }

Status Progress::Directory() { return Report(true); }

Status Progress::Report(bool directory)
{
    if (!m_stopped) {
        const bool go = m_wideCallback ? m_wideCallback(m_user, m_done, m_total, directory ? L"" : m_entry.c_str())
                        : m_callback   ? m_callback(m_user, m_done, m_total, directory ? "" : m_entryText.c_str())
                                       : true;
        if (!go) m_stopped = true;
    }
    return m_stopped ? Status::Fail("中止しました") : Status();
}
