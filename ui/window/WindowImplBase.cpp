/*
 * Implements the skinned window base: OnCreate builds the control tree from the skin source that
 * GetResourceType picks and looks up the four system buttons, and HandleMessage routes every
 * window message through a fixed chain. That chain runs the registered region message, then the
 * switch of virtual handlers, then HandleCustomMessage, then the paint manager, and finally
 * CWindowWnd's default. OnSize and OnDpiChanged post the region message, and UpdateRegion applies
 * it; m_bRegionPending, shared between them, keeps a burst of changes to one region. The shadow is
 * made on the first painted WM_PAINT and ended in OnFinalMessage. Control notifications go from
 * Notify through NotifyPump and this message map to OnClick.
 */
#include "ui/window/WindowImplBase.h"

#include "ui/controls/ControlUI.h"
#include "ui/base/WideFormat.h"
#include "ui/window/UnmanagedDisplay.h"
#include "ui/window/WindowProcessState.h"
#include "ui/window/WndShadow.h"

#include <cstdlib>

namespace SkinUI {

// NotifyPump looks notifications up here: "click" calls OnClick and "selectchanged" calls
// OnSelectChanged, both virtual so subclasses can take them over.
UI_BEGIN_MESSAGE_MAP(WindowImplBase, CNotifyPump)
UI_ON_MSGTYPE(L"click", OnClick)
UI_ON_MSGTYPE(L"selectchanged", OnSelectChanged)
UI_END_MESSAGE_MAP()

namespace {

// WM_DPICHANGED, named here because older headers lack it.
const UINT kDpiChangedMessage = 0x02E0;

bool IsMaximized(HWND hWnd) { return ::IsZoomed(hWnd) != FALSE; }

void ShowControl(CControlUI* control, bool show)
{
    if (control) control->SetVisible(show);
}

// The work area of the monitor nearest to the window, relative to that
// monitor's origin.
RECT RelativeWorkArea(HWND hWnd)
{
    MONITORINFO info = {};
    // GetMonitorInfoW requires cbSize to be set before the call, or it fails and leaves info
    // empty.
    info.cbSize = sizeof(info);
    ::GetMonitorInfoW(::MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), &info);
    // rcWork is in virtual-screen coordinates. For a monitor at x=1920 with work area
    // {1920,0,3840,1040}, the result is {0,0,1920,1040}.
    RECT rc = info.rcWork;
    ::OffsetRect(&rc, -info.rcMonitor.left, -info.rcMonitor.top);
    return rc;
}

// Points the resource context at the archive resource "DAT" `id` of the
// resource module. The archive stays locked for the life of the process.
bool UseArchiveResource(LPCTSTR id, LPBYTE& buffer)
{
    HINSTANCE module = CPaintManagerUI::GetResourceDll();
    HRSRC resource = ::FindResourceW(module, id, L"DAT");
    if (!resource) return false;
    HGLOBAL loaded = ::LoadResource(module, resource);
    if (!loaded) return false;
    DWORD size = ::SizeofResource(module, resource);
    if (size == 0) return false;
    // buffer is only written once the resource is found, loaded and non-empty, but a null lock
    // still overwrites it with null.
    buffer = static_cast<LPBYTE>(::LockResource(loaded));
    if (!buffer) return false;
    CPaintManagerUI::SetResourceZip(buffer, size);
    return true;
}

}  // namespace

WindowImplBase::WindowImplBase() = default;

// OnFinalMessage normally deletes and nulls the shadow first, which makes this delete a no-op on
// null.
WindowImplBase::~WindowImplBase() { delete m_pWndShadow; }

// The close button, Alt+F4 and SC_CLOSE all end here, so an override sees every way of closing.
void WindowImplBase::OnCloseWnd() { Close(IDOK); }
HDC WindowImplBase::GetPaintDC() { return m_PaintManager.GetPaintDC(); }
void WindowImplBase::SetCanDraw(bool bCanDraw) { m_PaintManager.SetCanDraw(bCanDraw); }
bool WindowImplBase::IsCanDraw() { return m_PaintManager.IsCanDraw(); }
void WindowImplBase::ReDraw() { m_PaintManager.ReDraw(); }

UINT WindowImplBase::GetClassStyle() const { return CS_DBLCLKS; }

LONG WindowImplBase::GetStyle()
{
    // Reads the live style, so it needs m_hWnd to exist.
    LONG style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
    return style & ~WS_CAPTION;
}

CControlUI* WindowImplBase::CreateControl(LPCTSTR pstrClass) { return nullptr; }

bool WindowImplBase::HitTestControl(CControlUI* pControl)
{
    LPCTSTR cls = pControl->GetClass();
    // Matching ignores case. Only these classes stay clickable in the caption band; any other
    // control there drags the window (see OnNcHitTest).
    return _wcsicmp(cls, L"ButtonUI") == 0 || _wcsicmp(cls, L"OptionUI") == 0 || _wcsicmp(cls, L"EditUI") == 0;
}

void WindowImplBase::Notify(TNotifyUI& msg)
{
    if (msg.sType == L"windowinit") OnPrepare(msg);
    NotifyPump(msg);
}

void WindowImplBase::OnClick(TNotifyUI& msg)
{
    CControlUI* sender = msg.pSender;
    // Only the sender pointer is compared. A button missing from the skin is null, and a null
    // sender is rejected here, so it can never match.
    if (!sender) return;
    if (sender == m_pbtnClose) {
        OnCloseWnd();
    } else if (sender == m_pbtnMin) {
        // SendMessage runs OnSysCommand before returning.
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (sender == m_pbtnMax) {
        SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        // These two lines set the visibility even when maximising changed nothing; OnSysCommand
        // sets the same state when it did.
        ShowControl(m_pbtnMax, false);
        ShowControl(m_pbtnRestore, true);
    } else if (sender == m_pbtnRestore) {
        SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
        ShowControl(m_pbtnMax, true);
        ShowControl(m_pbtnRestore, false);
    }
}

LRESULT WindowImplBase::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled)
{
    if (uMsg == WM_SYSKEYDOWN && wParam == VK_F4) {
        // With a close button, Alt+F4 becomes a "click" notification, so it goes through OnClick
        // exactly like a mouse click. Without one, the key is only swallowed.
        if (m_pbtnClose)
            m_PaintManager.SendNotify(m_pbtnClose, L"click");
        else
            bHandled = true;
        return 1;
    }
    return 0;
}

// ---- message handlers -------------------------------------------------------

LRESULT WindowImplBase::OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    // Leaving bHandled FALSE lets the message go on to HandleCustomMessage, the paint manager and
    // the default procedure.
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnNcActivate(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    // Only a minimised window gets the system's handling. Otherwise the value below is returned
    // directly: TRUE lets deactivation proceed, and activation returns FALSE.
    if (::IsIconic(m_hWnd)) bHandled = FALSE;
    return wParam == 0 ? TRUE : FALSE;
}

LRESULT WindowImplBase::OnNcCalcSize(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // When not maximised, the proposed rectangle is left as it is, so the client area covers the
    // whole window and no frame remains.
    if (!IsMaximized(m_hWnd) || !lParam) return 0;
    auto* rc = reinterpret_cast<LPRECT>(lParam);
    RECT work = RelativeWorkArea(m_hWnd);
    // Keeps the top-left and clips the client to the work area's size. With a work area of
    // 1920x1040, right becomes left+1920 and bottom becomes top+1040.
    rc->right = rc->left + (work.right - work.left);
    rc->bottom = rc->top + (work.bottom - work.top);
    return WVR_REDRAW;
}

// Returning with bHandled still TRUE means the system never paints a frame.
LRESULT WindowImplBase::OnNcPaint(UINT, WPARAM, LPARAM, BOOL&) { return 0; }

LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // Casting through short keeps coordinates left of or above the primary monitor negative:
    // 0xFFF6 becomes -10, not 65526.
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ::ScreenToClient(m_hWnd, &pt);
    RECT client;
    ::GetClientRect(m_hWnd, &client);

    // A maximised window has no resize edges. Rows are tested before columns, so corners win: with
    // box {4,4,4,4}, (2,2) gives HTTOPLEFT and (2,300) gives HTLEFT.
    if (!IsMaximized(m_hWnd)) {
        const RECT& box = m_PaintManager.GetSizeBox();
        const bool left = pt.x < client.left + box.left;
        const bool right = pt.x > client.right - box.right;
        if (pt.y < client.top + box.top) return left ? HTTOPLEFT : (right ? HTTOPRIGHT : HTTOP);
        if (pt.y > client.bottom - box.bottom) return left ? HTBOTTOMLEFT : (right ? HTBOTTOMRIGHT : HTBOTTOM);
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
    }

    const RECT& caption = m_PaintManager.GetCaptionRect();
    // The caption's left and right are insets from the client edges, while its top and bottom are
    // absolute.
    if (pt.x >= client.left + caption.left && pt.x < client.right - caption.right && pt.y >= caption.top &&
        pt.y < caption.bottom) {
        CControlUI* control = m_PaintManager.FindControl(pt);
        // A point in the band with no control under it falls through to HTCLIENT.
        if (control) return HitTestControl(control) ? HTCLIENT : HTCAPTION;
    }
    return HTCLIENT;
}

LRESULT WindowImplBase::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
{
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    RECT work = RelativeWorkArea(m_hWnd);
    // Maximising fills the work area instead of the whole monitor, and dragging the border can't
    // make the window any larger than the work area.
    info->ptMaxPosition.x = work.left;
    info->ptMaxPosition.y = work.top;
    info->ptMaxTrackSize.x = work.right - work.left;
    info->ptMaxTrackSize.y = work.bottom - work.top;
    SIZE minimum = m_PaintManager.GetMinInfo();
    info->ptMinTrackSize.x = minimum.cx;
    info->ptMinTrackSize.y = minimum.cy;
    // The values stay filled in while the message goes on down the chain.
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnSize(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    SIZE corner = m_PaintManager.GetRoundCorner();
    // If the post fails, the flag stays false and the next WM_SIZE tries again.
    if ((corner.cx != 0 || corner.cy != 0) && !m_bRegionPending) {
        // Installed (or, maximised, taken away) once the size change is
        // over, at the size it ended with: several changes in a row make
        // one region.
        m_bRegionPending = ::PostMessageW(m_hWnd, RegionMessage(), 0, 0) != FALSE;
    }
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnDpiChanged(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // The vertical density is what fonts and the skin's sizes follow; the
    // two are the same on every monitor the system supports.
    m_PaintManager.SetDpi(HIWORD(wParam));
    // The border is read after SetDpi, so it takes whatever SetDpi changed.
    if (m_pWndShadow != nullptr) {
        const RECT border = m_PaintManager.GetShadowBorder();
        m_pWndShadow->SetBorder(border.left, border.top, border.right, border.bottom);
    }
    const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
    // Moving to the suggested rectangle raises WM_SIZE, which may post the region message itself
    // before the check below.
    if (suggested != nullptr) {
        ::SetWindowPos(m_hWnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                       suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The round corners' region takes the new corner size even when the
    // window's size did not change.
    if (!m_bRegionPending) m_bRegionPending = ::PostMessageW(m_hWnd, RegionMessage(), 0, 0) != FALSE;
    return 0;
}

UINT WindowImplBase::RegionMessage()
{
    // The message is registered once, on first use. The same string gives the same id to every
    // window.
    static const UINT message = ::RegisterWindowMessageW(L"SkinUI.WindowRegion");
    return message;
}

void WindowImplBase::UpdateRegion()
{
    // Cleared first, so a size change arriving during or after this call posts a new update even
    // when this call returns early.
    m_bRegionPending = false;
    SIZE corner = m_PaintManager.GetRoundCorner();
    if (::IsIconic(m_hWnd) || (corner.cx == 0 && corner.cy == 0)) return;
    if (IsMaximized(m_hWnd)) {
        // A maximised window fills the work area: square, no region.
        RECT box;
        // GetWindowRgnBox returns ERROR when no region is set, so SetWindowRgn runs only when
        // there is one to remove.
        if (::GetWindowRgnBox(m_hWnd, &box) != ERROR) ::SetWindowRgn(m_hWnd, nullptr, TRUE);
        return;
    }
    RECT rc;
    ::GetWindowRect(m_hWnd, &rc);
    ::OffsetRect(&rc, -rc.left, -rc.top);
    // CreateRoundRectRgn leaves out the right and bottom edges, so one is added to each. A 400x300
    // window gets {0,0,401,301} and keeps its last column and row.
    rc.right++;
    rc.bottom++;
    HRGN region = ::CreateRoundRectRgn(rc.left, rc.top, rc.right, rc.bottom, corner.cx, corner.cy);
    // The system owns the region once it is installed.
    if (region && !::SetWindowRgn(m_hWnd, region, TRUE)) ::DeleteObject(region);
}

LRESULT WindowImplBase::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled)
{
    if (wParam == SC_CLOSE) {
        // Closing from the system menu goes through OnCloseWnd instead of the default close.
        bHandled = TRUE;
        OnCloseWnd();
        return 1;
    }
    // Recorded before the command runs, so the buttons change only when the maximised state
    // actually changes.
    const bool wasMaximized = IsMaximized(m_hWnd);
    // A maximised window fills the work area and needs no rounded corners:
    // the region goes once the size has changed (OnSize), and comes back
    // with the restored size. Where Wine maximises windows itself, a window
    // that still has a region when it maximises keeps its old size: there
    // it goes first. Under a window manager it must not: changing a region
    // sets the window's position again, and that position, arriving during
    // the manager's maximising, undid it (the window took the screen's size
    // but stayed in the normal state).
    if ((wParam & 0xFFF0) == SC_MAXIMIZE && IsUnmanagedDisplay()) ::SetWindowRgn(m_hWnd, nullptr, FALSE);
    LRESULT result = CWindowWnd::HandleMessage(uMsg, wParam, lParam);
    // The command may have destroyed the window.
    if (::IsWindow(m_hWnd) && wasMaximized != IsMaximized(m_hWnd)) {
        // Going from maximised to normal shows max and hides restore; the other way round does the
        // reverse.
        ShowControl(m_pbtnMax, wasMaximized);
        ShowControl(m_pbtnRestore, !wasMaximized);
    }
    return result;
}

LRESULT WindowImplBase::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    ModifyStyle(WS_CAPTION, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, SWP_FRAMECHANGED);

    m_PaintManager.Init(m_hWnd);
    // The pre-filter is what makes MessageHandler see Alt+F4.
    m_PaintManager.AddPreMessageFilter(this);

    CUiString resourcePath = CPaintManagerUI::GetInstancePath();
    resourcePath += GetSkinFolder();
    // The resource path is process-wide, so every window shares it. It is set before the archive
    // below is chosen.
    CPaintManagerUI::SetResourcePath(resourcePath);

    switch (GetResourceType()) {
    case UI_RES_ZIP:
        CPaintManagerUI::SetResourceZip(GetZIPFileName(), true);
        break;
    case UI_RES_ZIPRESOURCE:
        // The pointer lands in the process-wide state on each such create. On failure WM_CREATE
        // still returns 0: creation goes on with no control tree, no buttons and no InitWindow
        // call.
        if (!UseArchiveResource(GetResourceID(), WindowProcessState::Current().skinArchive)) return 0;
        break;
    default:
        break;
    }

    CControlUI* root = nullptr;
    CDialogBuilder builder;
    CUiString skinFile = GetSkinFile();
    // The skin file is read as a decimal id: "101" loads resource 101 of type "xml", and text that
    // isn't a number gives 0.
    if (GetResourceType() == UI_RES_RESOURCE)
        root = builder.Create(static_cast<UINT>(_wtoi(skinFile)), L"xml", this, &m_PaintManager);
    else
        root = builder.Create(static_cast<LPCTSTR>(skinFile), nullptr, this, &m_PaintManager);
    if (!root) {
        ::MessageBoxW(nullptr, L"加载资源文件失败", L"SkinUI", MB_OK | MB_ICONERROR);
        ::ExitProcess(1);
    }

    m_PaintManager.AttachDialog(root);
    m_PaintManager.AddNotifier(this);
    // Any of the four buttons may be null; every later use checks for it.
    m_pbtnClose = m_PaintManager.FindControl(L"btn_sys_close");
    m_pbtnMax = m_PaintManager.FindControl(L"btn_sys_max");
    m_pbtnRestore = m_PaintManager.FindControl(L"btn_sys_restore");
    m_pbtnMin = m_PaintManager.FindControl(L"btn_sys_min");
    // Restore starts hidden; OnClick and OnSysCommand swap it with max.
    ShowControl(m_pbtnRestore, false);

    // Runs last, so subclasses can already use the tree and the buttons.
    InitWindow();
    return 0;
}

LRESULT WindowImplBase::OnCommand(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    LRESULT result = 0;
    // A high word of 0 marks a menu command. Whatever OnMenuClick returns, bHandled ends FALSE and
    // the message goes on down the chain.
    if (HIWORD(wParam) == 0) result = OnMenuClick(LOWORD(wParam), bHandled);
    bHandled = FALSE;
    return result;
}

#define WINDOWIMPL_UNHANDLED(name)                                                                                     \
    LRESULT WindowImplBase::name(UINT, WPARAM, LPARAM, BOOL& bHandled)                                                 \
    {                                                                                                                  \
        bHandled = FALSE;                                                                                              \
        return 0;                                                                                                      \
    }
// Each of these reports unhandled, so its message falls through to HandleCustomMessage and the
// paint manager.
WINDOWIMPL_UNHANDLED(OnMouseWheel)
WINDOWIMPL_UNHANDLED(OnMouseHover)
WINDOWIMPL_UNHANDLED(OnChar)
WINDOWIMPL_UNHANDLED(OnKeyDown)
WINDOWIMPL_UNHANDLED(OnKillFocus)
WINDOWIMPL_UNHANDLED(OnSetFocus)
WINDOWIMPL_UNHANDLED(OnLButtonDown)
WINDOWIMPL_UNHANDLED(OnLButtonUp)
WINDOWIMPL_UNHANDLED(OnMouseMove)
WINDOWIMPL_UNHANDLED(HandleCustomMessage)
#undef WINDOWIMPL_UNHANDLED

// ---- dispatch -----------------------------------------------------------------

LRESULT WindowImplBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Checked before the switch because a registered id can't be a case label.
    if (uMsg == RegionMessage()) {
        UpdateRegion();
        return 0;
    }
    LRESULT result = 0;
    // Starts TRUE; a handler clears it to pass the message on.
    BOOL handled = TRUE;
    switch (uMsg) {
    case WM_CREATE:
        result = OnCreate(uMsg, wParam, lParam, handled);
        break;
    case WM_CLOSE:
        result = OnClose(uMsg, wParam, lParam, handled);
        break;
    case WM_DESTROY:
        result = OnDestroy(uMsg, wParam, lParam, handled);
        break;
    case WM_NCACTIVATE:
        result = OnNcActivate(uMsg, wParam, lParam, handled);
        break;
    case WM_NCCALCSIZE:
        result = OnNcCalcSize(uMsg, wParam, lParam, handled);
        break;
    case WM_NCPAINT:
        result = OnNcPaint(uMsg, wParam, lParam, handled);
        break;
    case WM_NCHITTEST:
        result = OnNcHitTest(uMsg, wParam, lParam, handled);
        break;
    case WM_GETMINMAXINFO:
        result = OnGetMinMaxInfo(uMsg, wParam, lParam, handled);
        break;
    case WM_MOUSEWHEEL:
        result = OnMouseWheel(uMsg, wParam, lParam, handled);
        break;
    case WM_SIZE:
        result = OnSize(uMsg, wParam, lParam, handled);
        break;
    case kDpiChangedMessage:
        result = OnDpiChanged(uMsg, wParam, lParam, handled);
        break;
    case WM_CHAR:
        result = OnChar(uMsg, wParam, lParam, handled);
        break;
    case WM_SYSCOMMAND:
        result = OnSysCommand(uMsg, wParam, lParam, handled);
        break;
    case WM_KEYDOWN:
        result = OnKeyDown(uMsg, wParam, lParam, handled);
        break;
    case WM_KILLFOCUS:
        result = OnKillFocus(uMsg, wParam, lParam, handled);
        break;
    case WM_SETFOCUS:
        result = OnSetFocus(uMsg, wParam, lParam, handled);
        break;
    case WM_LBUTTONUP:
        result = OnLButtonUp(uMsg, wParam, lParam, handled);
        break;
    case WM_LBUTTONDOWN:
        result = OnLButtonDown(uMsg, wParam, lParam, handled);
        break;
    case WM_MOUSEMOVE:
        result = OnMouseMove(uMsg, wParam, lParam, handled);
        break;
    case WM_MOUSEHOVER:
        result = OnMouseHover(uMsg, wParam, lParam, handled);
        break;
    case WM_COMMAND:
        result = OnCommand(uMsg, wParam, lParam, handled);
        break;
    default:
        handled = FALSE;
        break;
    }
    if (handled) return result;

    result = HandleCustomMessage(uMsg, wParam, lParam, handled);
    if (handled) return result;

    // Only messages the paint manager handled reach the shadow code below.
    if (!m_PaintManager.MessageHandler(uMsg, wParam, lParam, result))
        return CWindowWnd::HandleMessage(uMsg, wParam, lParam);

    if (uMsg == WM_PAINT) {
        // Made once, on the first painted WM_PAINT, and only when CWndShadow::Initialize succeeded
        // and the skin asks for a shadow.
        if (CWndShadow::GetInstance() && m_PaintManager.IsShadow() && !m_pWndShadow) {
            m_pWndShadow = new CWndShadow;
            m_pWndShadow->SetBkImage(m_PaintManager.GetShadowImage());
            RECT border = m_PaintManager.GetShadowBorder();
            m_pWndShadow->SetBorder(border.left, border.top, border.right, border.bottom);
            m_pWndShadow->Create(m_hWnd, &m_PaintManager);
        }
        if (m_pWndShadow && (!::IsIconic(m_hWnd) || ::IsWindowVisible(m_hWnd))) m_pWndShadow->SetPrepared();
    }
    return result;
}

void WindowImplBase::OnFinalMessage(HWND hWnd)
{
    // Deleted first. By now the shadow's hook has already taken itself out at WM_NCDESTROY.
    delete m_pWndShadow;
    m_pWndShadow = nullptr;
    m_PaintManager.RemovePreMessageFilter(this);
    m_PaintManager.RemoveNotifier(this);
    // The window object itself is not deleted here.
    m_PaintManager.ReapObjects(m_PaintManager.GetRoot());
    m_PaintManager.WindowGone();
}

}  // namespace SkinUI
