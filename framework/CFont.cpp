/*
 * Creates and frees the one GDI font the object owns; every create path ends in
 * CreateFontIndirect, which deletes the previous font first.
 */
#include "framework/CFont.h"

#include <cstring>

BOOL CFont::CreateFontIndirect(const LOGFONTA* logFont)
{
    DeleteObject();
    m_hObject = ::CreateFontIndirectA(logFont);
    return m_hObject != nullptr;
}

BOOL CFont::CreatePointFont(int pointSize, const char* face, HDC hdc)
{
    // Without an hdc, the screen DC is borrowed only to read LOGPIXELSY and is released before the
    // font is made.
    HDC dc = hdc ? hdc : ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(dc, LOGPIXELSY);
    if (!hdc) ::ReleaseDC(nullptr, dc);
    return CreatePointFontForDpi(pointSize, face, static_cast<UINT>(dpi));
}

BOOL CFont::CreatePointFontForDpi(int pointSize, const char* face, UINT dpi)
{
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfWeight = FW_NORMAL;
    if (face) lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
    // pointSize is in tenths of a point, hence 720 (72 points an inch times 10): 90 at 96 DPI
    // gives -12, and the negative height selects by character height.
    lf.lfHeight = -::MulDiv(pointSize, static_cast<int>(dpi), 720);
    return CreateFontIndirect(&lf);
}

BOOL CFont::GetLogFont(LOGFONTA* logFont) const
{
    return m_hObject && ::GetObjectA(m_hObject, sizeof *logFont, logFont) == sizeof *logFont;
}

BOOL CFont::DeleteObject()
{
    if (!m_hObject) return FALSE;
    const BOOL ok = ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return ok;
}
