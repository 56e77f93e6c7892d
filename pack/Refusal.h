#pragma once
// How the window-free core says no. Every operation of pack/ that can fail
// returns a Refusal: empty when it went well, else what to tell the person
// (the message, its caption and icon) and which field to put them back in.
// Results come back through out-parameters. pack/ never shows it: the
// dialogs do, through the message-box seam.

#include <windows.h>

#include <string>

// A field of the dialogs, named without their control ids.
enum class Field { None, FileName, OutputFolder, Password };

struct Refusal {
    std::wstring text;     // empty: no refusal
    std::wstring caption;  // empty: the application title
    UINT icon = 0;         // MB_ICONERROR, MB_ICONINFORMATION or 0
    Field field = Field::None;

    explicit operator bool() const { return !text.empty(); }
};

inline Refusal Refuse(std::wstring text, UINT icon = 0, Field field = Field::None, std::wstring caption = {})
{
    return Refusal{std::move(text), std::move(caption), icon, field};
}
