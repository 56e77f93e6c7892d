/*
 * Wraps combo box messages as methods: each sends one CB_ message to the control and casts the
 * LRESULT to int, so CB_ERR comes back as -1. The char overloads go through SendMessage, while the
 * wchar_t overloads call SendMessageW on m_hWnd directly, so wide text reaches the control without
 * a code-page step.
 */
#pragma once
// A combo box; the list part counts from 0, CB_ERR (-1) means none or failure.

#include "framework/CWnd.h"

class CComboBox : public CWnd {
public:
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // The index becomes a WPARAM; -1 asks the control to clear its selection.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    int AddString(const char* text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int AddString(const wchar_t* text) { return static_cast<int>(::SendMessageW(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int InsertString(int index, const char* text)
    {
        return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int InsertString(int index, const wchar_t* text)
    {
        return static_cast<int>(::SendMessageW(m_hWnd, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(int index) { return static_cast<int>(SendMessage(CB_DELETESTRING, static_cast<WPARAM>(index))); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    // Text of list entry index ("" when there is none).
    CString GetLBText(int index) const
    {
        CString text;
        // For an index that does not exist the length is CB_ERR, and the text is returned empty.
        const int length = static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
        if (length >= 0) {
            const int got = static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.GetBuffer(length))));
            // got is the copied length without the terminator; a failed copy leaves the string
            // empty.
            text.ReleaseBuffer(got >= 0 ? got : 0);
        }
        return text;
    }
    // The same, exactly.
    std::wstring GetLBTextW(int index) const
    {
        const LRESULT length = ::SendMessageW(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        if (length < 0) return std::wstring();
        // One wchar_t more than the length leaves room for the null the control writes, and the
        // resize cuts the string back to got: a length of 5 gives a buffer of 6 trimmed to 5.
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        const LRESULT got = ::SendMessageW(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
        // A negative got means the copy failed, and the result is "".
        text.resize(got >= 0 ? static_cast<size_t>(got) : 0);
        return text;
    }
};
