#pragma once
// Errors as values: a failed step carries a short reason up to the entry
// point, which turns it into the result code and the output text.
//
// A reason comes in the ANSI code page, for Zip and ZipWithProgress, and
// may come in UTF-16 too, for the wide exports: a reason that names a file
// shows it exactly there, where the ANSI text shows '?' for characters the
// code page lacks. Without the UTF-16 form the ANSI one says it all.

#include <string>
#include <utility>

class Status {
public:
    Status() = default;
    static Status Fail(std::string message) { return Fail(std::move(message), std::wstring()); }
    static Status Fail(std::string message, std::wstring wide)
    {
        Status s;
        s.m_failed = true;
        s.m_message = std::move(message);
        s.m_wide = std::move(wide);
        return s;
    }

    bool Ok() const { return !m_failed; }
    explicit operator bool() const { return !m_failed; }
    const std::string& Message() const { return m_message; }
    // "" when Message() is the whole reason (fixed text only).
    const std::wstring& Wide() const { return m_wide; }

private:
    bool m_failed = false;
    std::string m_message;
    std::wstring m_wide;
};

// Returns early from the calling function when expr failed.
#define ZIP_TRY(expr)                          \
    do {                                       \
        Status zipTryStatus_ = (expr);         \
        if (!zipTryStatus_) return zipTryStatus_; \
    } while (0)
