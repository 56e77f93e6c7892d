#include "ui/DragBox.h"

#include "framework/CWinApp.h"
#include "res/resource.h"
#include "ui/AccessibleName.h"
#include "ui/ClipboardFiles.h"
#include "ui/DropHandle.h"
#include "ui/ItemPicker.h"
#include "ui/RefusalBox.h"

namespace {

bool Pressed(int key) { return GetKeyState(key) < 0; }

// A popup menu, destroyed on every way out.
class CMenuResource {
public:
    explicit CMenuResource(UINT id) : m_menu(LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id))) {}
    CMenuResource(const CMenuResource&) = delete;
    CMenuResource& operator=(const CMenuResource&) = delete;
    ~CMenuResource() { if (m_menu) DestroyMenu(m_menu); }
    HMENU Popup() const { return m_menu ? GetSubMenu(m_menu, 0) : nullptr; }

private:
    HMENU m_menu;
};

} // namespace

const MsgMap* CDragBox::GetMessageMap() const
{
    static const MsgMapEntry entries[] = {
        {WM_DROPFILES, 0, 0, fw::Handler<&CDragBox::OnDropFiles>},
        {WM_GETDLGCODE, 0, 0, fw::Handler<&CDragBox::OnGetDlgCode>},
        {WM_KEYDOWN, 0, 0, fw::Handler<&CDragBox::OnKeyDown>},
        {WM_CHAR, 0, 0, fw::Handler<&CDragBox::OnChar>},
        {WM_PASTE, 0, 0, fw::Handler<&CDragBox::OnPaste>},
        {WM_CONTEXTMENU, 0, 0, fw::Handler<&CDragBox::OnContextMenu>},
        {WM_SETFOCUS, 0, 0, fw::Handler<&CDragBox::OnFocusChange>},
        {WM_KILLFOCUS, 0, 0, fw::Handler<&CDragBox::OnFocusChange>},
        {WM_PAINT, 0, 0, fw::Handler<&CDragBox::OnPaint>},
        {WM_DESTROY, 0, 0, fw::Handler<&CDragBox::OnDestroy>},
        {WM_COMMAND, IDM_PASTE, 0, fw::Handler<&CDragBox::OnPaste>},
        {WM_COMMAND, IDM_PICK_FILES, 0, fw::Handler<&CDragBox::OnPickFiles>},
        {WM_COMMAND, IDM_PICK_FOLDERS, 0, fw::Handler<&CDragBox::OnPickFolders>},
        {},
    };
    static const MsgMap map{CWnd::GetMessageMap(), entries};
    return &map;
}

void CDragBox::Annotate()
{
    m_annotated = AnnotateAccessible(m_hWnd, L"圧縮するファイル",
                                     L"ファイルやフォルダーをここにドラッグするか、エクスプローラーでコピーして Ctrl+V で"
                                     L"貼り付けると圧縮が始まります。Enter で圧縮するファイルを選べます。"
                                     L"フォルダーはコンテキスト メニューから選べます。");
}

void CDragBox::OnDropFiles(WPARAM drop, LPARAM)
{
    // Released on every way out, the owner's checks included.
    const CDropHandle files(reinterpret_cast<HDROP>(drop));
    Hand(files.Paths());
}

void CDragBox::Hand(std::vector<std::wstring> items)
{
    if (m_onDrop && !items.empty()) m_onDrop(std::move(items));
}

LRESULT CDragBox::OnGetDlgCode(WPARAM, LPARAM msg)
{
    // Not a plain static: the dialog would pass over it with Tab and keep
    // Enter for its own default.
    LRESULT code = Default() & ~static_cast<LRESULT>(DLGC_STATIC);
    if (const MSG* m = reinterpret_cast<const MSG*>(msg)) {
        if ((m->message == WM_KEYDOWN && m->wParam == VK_RETURN) || (m->message == WM_CHAR && m->wParam == 0x16))
            code |= DLGC_WANTMESSAGE;
    }
    return code;
}

void CDragBox::OnKeyDown(WPARAM key, LPARAM flags)
{
    const bool repeat = (flags & (1 << 30)) != 0;
    if ((key == VK_RETURN || key == VK_SPACE) && !repeat && !Pressed(VK_CONTROL) && !Pressed(VK_MENU))
        OnPickFiles();
    else if (key == VK_INSERT && Pressed(VK_SHIFT) && !Pressed(VK_CONTROL))
        OnPaste();
    else
        Default();
}

void CDragBox::OnChar(WPARAM ch, LPARAM)
{
    if (ch == 0x16)  // Ctrl+V
        OnPaste();
    else
        Default();
}

void CDragBox::OnPaste()
{
    if (!IsWindowEnabled()) return;  // a batch runs
    std::vector<std::wstring> items;
    if (!ReadClipboardFiles(m_hWnd, items)) {
        ShowRefusal(::GetParent(m_hWnd), Refuse(L"クリップボードを開けませんでした。もう一度貼り付けてください", MB_ICONERROR));
        return;
    }
    // Text, a picture or nothing on the clipboard: nothing to pack.
    Hand(std::move(items));
}

void CDragBox::OnPickFiles() { Pick(PickWhat::Files); }

void CDragBox::OnPickFolders() { Pick(PickWhat::Folders); }

void CDragBox::Pick(PickWhat what)
{
    if (!IsWindowEnabled()) return;  // a batch runs
    std::vector<std::wstring> items;
    if (const Refusal r = PickItems(::GetParent(m_hWnd), what, items)) {
        ShowRefusal(::GetParent(m_hWnd), r);
        return;
    }
    Hand(std::move(items));
}

void CDragBox::OnContextMenu(WPARAM, LPARAM at)
{
    const CMenuResource menu(IDR_DROP_MENU);
    const HMENU popup = menu.Popup();
    if (!popup || !IsWindowEnabled()) return;
    POINT p{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    if (at == static_cast<LPARAM>(-1)) {  // from the keyboard: below the box's top left corner
        RECT r;
        GetClientRect(&r);
        p = POINT{r.left + 8, r.top + 8};
        ClientToScreen(m_hWnd, &p);
    }
    EnableMenuItem(popup, IDM_PASTE, MF_BYCOMMAND | (ClipboardHoldsFiles() ? MF_ENABLED : MF_GRAYED));
    // The choice comes back as WM_COMMAND to the box.
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, p.x, p.y, 0, m_hWnd, nullptr);
}

void CDragBox::OnFocusChange()
{
    Default();
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CDragBox::OnPaint()
{
    const bool focused = ::GetFocus() == m_hWnd;
    HRGN update = focused ? CreateRectRgn(0, 0, 0, 0) : nullptr;
    if (update) GetUpdateRgn(m_hWnd, update, FALSE);
    Default();
    if (!update) return;
    // A static draws no focus of its own; a keyboard user must see it. Drawn
    // only where the box was just painted, as the frame inverts what it meets.
    RECT r;
    GetClientRect(&r);
    InflateRect(&r, -2, -2);
    HDC dc = GetDC(m_hWnd);
    SelectClipRgn(dc, update);
    DrawFocusRect(dc, &r);
    ReleaseDC(m_hWnd, dc);
    DeleteObject(update);
}

void CDragBox::OnDestroy()
{
    if (m_annotated) ClearAccessibleAnnotation(m_hWnd);
    m_annotated = false;
    Default();
}
