/*
 * Lays a dialog out again at a new DPI from its DLGTEMPLATEEX resource. ReadDialogTemplate keeps
 * only the client size, font size, item rectangles, ids and icon numbers; Capture pairs those
 * items with the child windows by order and id, and infers the DPI the current font was made for.
 * Apply builds the font for the new DPI in the spare slot of m_fonts, converts dialog units with
 * its base units, moves every control and then drops the old font. Frame sizes the window round
 * the template's client area. Apply and FitFrame do nothing until a Capture has succeeded, since
 * both check m_dpi.
 */
#include "framework/DialogLayout.h"

#include "framework/Dpi.h"

#include <cstring>

namespace {

// Reads a template's fields in order; any read past the end marks it bad.
class TemplateReader {
public:
    TemplateReader(const void* data, size_t size) : m_data(static_cast<const BYTE*>(data)), m_size(size) {}
    bool Ok() const { return m_ok; }
    template <class T> T Take()
    {
        T value{};
        // A short read returns zero and latches m_ok false; m_at stops advancing, so every later
        // read fails too and the caller checks Ok once at the end.
        if (m_at + sizeof(T) > m_size) {
            m_ok = false;
            return value;
        }
        memcpy(&value, m_data + m_at, sizeof(T));
        m_at += sizeof(T);
        return value;
    }
    // A name or number: 0 for none, 0xFFFF and a number, or a string.
    // Returns the number, or 0.
    WORD TakeNameOrNumber()
    {
        const WORD first = Take<WORD>();
        if (first == 0) return 0;
        if (first == 0xFFFF) return Take<WORD>();
        SkipString();
        return 0;
    }
    void SkipString()
    {
        // A failed read returns 0, so the loop also ends at the end of the data.
        while (m_ok && Take<WORD>() != 0) {
        }
    }
    void Skip(size_t bytes)
    {
        // m_at moves even past the end, but m_ok is already false and every later read fails.
        if (m_at + bytes > m_size) m_ok = false;
        m_at += bytes;
    }
    // Offsets count from the start of data, so this alignment holds only when the template itself
    // starts on a DWORD boundary.
    void AlignToDword() { m_at = (m_at + 3) & ~size_t(3); }

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_at = 0;
    bool m_ok = true;
};

constexpr WORD kStaticClass = 0x0082;

} // namespace

namespace fw {

bool ReadDialogTemplate(const void* data, size_t size, DialogTemplate& out)
{
    TemplateReader r(data, size);
    out = DialogTemplate{};
    // Version 1 followed by 0xFFFF is the extended template's signature.
    if (r.Take<WORD>() != 1 || r.Take<WORD>() != 0xFFFF) return false;  // DLGTEMPLATEEX only
    r.Take<DWORD>();                                                     // help id
    r.Take<DWORD>();                                                     // extended style
    const DWORD style = r.Take<DWORD>();
    const WORD count = r.Take<WORD>();
    // The dialog's x and y are not needed.
    r.Take<short>();
    r.Take<short>();
    out.cx = r.Take<short>();
    out.cy = r.Take<short>();
    r.TakeNameOrNumber();  // menu
    r.TakeNameOrNumber();  // class
    r.SkipString();        // title
    if (style & DS_SETFONT) {
        out.pointSize = r.Take<WORD>();
        r.Take<WORD>();  // weight
        r.Take<BYTE>();  // italic
        r.Take<BYTE>();  // character set
        r.SkipString();  // face
    }
    // Stops at the first failed read, and the function then returns false.
    for (WORD i = 0; i < count && r.Ok(); ++i) {
        r.AlignToDword();
        DialogTemplate::Item item{};
        r.Take<DWORD>();  // help id
        r.Take<DWORD>();  // extended style
        const DWORD itemStyle = r.Take<DWORD>();
        item.x = r.Take<short>();
        item.y = r.Take<short>();
        item.cx = r.Take<short>();
        item.cy = r.Take<short>();
        item.id = r.Take<DWORD>();
        const WORD cls = r.TakeNameOrNumber();
        const WORD titleNumber = r.TakeNameOrNumber();
        // An icon static carries its icon's resource number as a numeric title.
        if (cls == kStaticClass && (itemStyle & SS_TYPEMASK) == SS_ICON) item.icon = titleNumber;
        // A WORD count of creation-data bytes precedes the bytes themselves.
        r.Skip(r.Take<WORD>());  // creation data
        out.items.push_back(item);
    }
    return r.Ok();
}

SIZE DialogBaseUnits(HDC dc, HFONT font)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SIZE extent{};
    GetTextExtentPoint32A(dc, letters, 52, &extent);
    SelectObject(dc, old);
    // extent.cx / 26 is twice the average width; adding 1 and halving rounds it: 390 pixels gives
    // 15, then (15 + 1) / 2 = 8, where 390 / 52 is 7.5.
    return SIZE{(extent.cx / 26 + 1) / 2, tm.tmHeight};
}

} // namespace fw

CDialogLayout::~CDialogLayout()
{
    for (HICON icon : m_icons) {
        if (icon) DestroyIcon(icon);
    }
}

BOOL CDialogLayout::Capture(HWND dialog, HINSTANCE module, UINT id)
{
    // Reset first, so a failed capture leaves Dpi at 0 and Apply and FitFrame inert.
    m_dpi = 0;
    m_controls.clear();
    m_withDialogFont.clear();
    HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    const void* data = res ? LockResource(LoadResource(module, res)) : nullptr;
    // A pointSize of 0 means the system font, which this layout does not rescale.
    if (!data || !fw::ReadDialogTemplate(data, SizeofResource(module, res), m_template) || !m_template.pointSize)
        return FALSE;

    HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    if (!dialogFont || GetObjectA(dialogFont, sizeof m_logFont, &m_logFont) != sizeof m_logFont) return FALSE;
    // The dialog manager makes controls in template order, each below the
    // one before.
    size_t i = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), ++i) {
        // Only the low words of the ids are compared; any extra or reordered child fails the
        // capture.
        if (i >= m_template.items.size() || LOWORD(GetDlgCtrlID(child)) != LOWORD(m_template.items[i].id)) return FALSE;
        m_controls.push_back(child);
        m_withDialogFont.push_back(reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0)) == dialogFont);
    }
    // Fewer children than template items fails too.
    if (i != m_template.items.size()) return FALSE;
    for (HICON icon : m_icons) {
        if (icon) DestroyIcon(icon);
    }
    m_icons.assign(m_controls.size(), nullptr);
    m_dialog = dialog;
    m_module = module;
    // -1 means the controls still use the font the dialog manager made, which this object neither
    // owns nor deletes.
    m_current = -1;
    // The font tells which DPI the dialog manager laid it out for: the
    // window's own where the system makes dialogs per monitor, else the
    // system's.
    const UINT windowDpi = fw::WindowDpi(dialog);
    // For a 9 point font at 144 DPI, MulDiv(9, 144, 72) is 18, so an lfHeight of -18 means the
    // dialog was laid out at the window's 144; anything else means the system DPI.
    m_dpi = m_logFont.lfHeight == -MulDiv(m_template.pointSize, static_cast<int>(windowDpi), 72) ? windowDpi
                                                                                                 : fw::SystemDpi();
    return TRUE;
}

void CDialogLayout::Frame(SIZE base)
{
    // A minimized window's rectangles are not its real frame.
    if (IsIconic(m_dialog)) return;
    // The frame as it is now, round the client area the template asks for;
    // twice, as a menu bar may wrap at the new width.
    const SIZE client{MulDiv(m_template.cx, base.cx, 4), MulDiv(m_template.cy, base.cy, 8)};
    for (int pass = 0; pass < 2; ++pass) {
        RECT w, c;
        GetWindowRect(m_dialog, &w);
        GetClientRect(m_dialog, &c);
        if (c.right == client.cx && c.bottom == client.cy) break;
        // The frame's thickness (window size minus client size) is added to the wanted client
        // size; the client rectangle's left and top are always 0.
        SetWindowPos(m_dialog, nullptr, 0, 0, w.right - w.left - c.right + client.cx, w.bottom - w.top - c.bottom + client.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
}

void CDialogLayout::FitFrame()
{
    if (!m_dpi || !IsWindow(m_dialog)) return;
    // With m_current at -1 the dialog's own font gives the base units.
    HFONT font = m_current >= 0 ? HFONT(m_fonts[m_current]) : reinterpret_cast<HFONT>(SendMessageA(m_dialog, WM_GETFONT, 0, 0));
    HDC dc = GetDC(m_dialog);
    const SIZE base = fw::DialogBaseUnits(dc, font);
    ReleaseDC(m_dialog, dc);
    Frame(base);
}

void CDialogLayout::Apply(UINT dpi, const RECT* suggested)
{
    if (!m_dpi || !dpi || !IsWindow(m_dialog)) return;
    LOGFONTA lf = m_logFont;
    // lfWidth 0 lets the font mapper choose the width for the new height.
    lf.lfHeight = -MulDiv(m_template.pointSize, static_cast<int>(dpi), 72);
    lf.lfWidth = 0;
    // The spare slot is filled, so the font the controls use now stays alive until they have
    // switched.
    const int next = m_current == 0 ? 1 : 0;
    // If the font cannot be made, nothing changes.
    if (!m_fonts[next].CreateFontIndirect(&lf)) return;
    HDC dc = GetDC(m_dialog);
    const SIZE base = fw::DialogBaseUnits(dc, m_fonts[next]);
    ReleaseDC(m_dialog, dc);
    const auto across = [&](int units) { return MulDiv(units, base.cx, 4); };
    const auto down = [&](int units) { return MulDiv(units, base.cy, 8); };

    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // The window takes suggested first, and Frame then corrects its size to the template's client
    // area.
    if (suggested)
        SetWindowPos(m_dialog, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, flags);
    Frame(base);

    for (size_t i = 0; i < m_controls.size(); ++i) {
        HWND control = m_controls[i];
        if (!IsWindow(control)) continue;
        // Only controls that had the dialog's font at capture get the new one; the rest keep their
        // own.
        if (m_withDialogFont[i]) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(HFONT(m_fonts[next])), FALSE);
        const fw::DialogTemplate::Item& item = m_template.items[i];
        SetWindowPos(control, nullptr, across(item.x), down(item.y), across(item.cx), down(item.cy), flags);
        if (item.icon) {
            // An icon static sizes itself to its icon, as when it was made.
            const int size = fw::MetricForDpi(SM_CXICON, dpi);
            if (HICON icon = fw::LoadIconOfSize(m_module, item.icon, size)) {
                SendMessageA(control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
                // The old icon is destroyed only after the control holds the new one.
                if (m_icons[i]) DestroyIcon(m_icons[i]);
                m_icons[i] = icon;
            }
        }
    }
    // The controls hold the new font now; the one before goes.
    if (m_current >= 0) m_fonts[m_current].DeleteObject();
    m_current = next;
    m_dpi = dpi;
    RedrawWindow(m_dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
