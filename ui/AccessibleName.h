#pragma once
// What a screen reader says for a control whose own text does not tell what
// it is for: the system's annotation of the window (its name and the help
// read after it). A control without text of its own gets its name from a
// hidden label just before it in the template instead, which every reader
// knows.

#include <windows.h>

// false where the system keeps no annotations; the control's own text is
// read then.
bool AnnotateAccessible(HWND control, const wchar_t* name, const wchar_t* description);
// Takes the annotation away again, before the window goes.
void ClearAccessibleAnnotation(HWND control);
