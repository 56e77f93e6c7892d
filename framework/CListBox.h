/*
 * Wraps list box messages as methods: each sends one LB_ message and casts the LRESULT to int, so
 * LB_ERR arrives as -1. The char overloads use SendMessage, and the wchar_t overloads call
 * SendMessageW on m_hWnd directly, so wide text is not narrowed to the code page on its way in or
 * out.
 */
#pragma once
// A list box. Indexes count from 0; LB_ERR (-1) means none or failure.

#include "framework/CWnd.h"

class CListBox : public CWnd {
public:
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // An index of -1 removes the selection.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
    int AddString(const char* text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int AddString(const wchar_t* text) { return static_cast<int>(::SendMessageW(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int InsertString(int index, const char* text)
    {
        return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int InsertString(int index, const wchar_t* text)
    {
        return static_cast<int>(::SendMessageW(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(int index) { return static_cast<int>(SendMessage(LB_DELETESTRING, static_cast<WPARAM>(index))); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    // Text of entry index ("" when there is none).
    CString GetText(int index) const
    {
        CString text;
        // An index past the end gives LB_ERR here, and the method then returns an empty string.
        const int length = static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index)));
        if (length >= 0) {
            const int got = static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.GetBuffer(length))));
            // got is the copied length without the null; a negative got leaves the text empty.
            text.ReleaseBuffer(got >= 0 ? got : 0);
        }
        return text;
    }
    // The same, exactly.
    std::wstring GetTextW(int index) const
    {
        const LRESULT length = ::SendMessageW(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
        if (length < 0) return std::wstring();
        // Sized one past the length for the null that LB_GETTEXT writes, then trimmed to got: an
        // entry of 3 characters gets a buffer of 4 cut to 3.
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        const LRESULT got = ::SendMessageW(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
        text.resize(got >= 0 ? static_cast<size_t>(got) : 0);
        return text;
    }
};
