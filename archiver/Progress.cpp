#include "archiver/Progress.h"

#include "archiver/AnsiText.h"

Status Progress::Advance(uint64_t bytes, const std::wstring& entry)
{
    m_done += bytes;
    // A file that grew since it was listed must not show more than all.
    if (m_done > m_total) m_total = m_done;
    if (entry != m_entry) {
        m_entry = entry;
        if (!ansi::FromWide(entry, m_entryText)) m_entryText = ansi::ToUtf8(entry);
    }
    return Report(m_entryText.c_str());
}

Status Progress::Check() { return Report(m_entryText.c_str()); }

Status Progress::Directory() { return Report(""); }

Status Progress::Report(const char* entry)
{
    if (!m_stopped && m_callback && !m_callback(m_user, m_done, m_total, entry)) m_stopped = true;
    return m_stopped ? Status::Fail("中止しました") : Status();
}
