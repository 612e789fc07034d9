// Window messages turned into control events: the messages of the route
// table, mouse tracking with hover and tooltips, the other messages the
// manager answers, pre-translation and the message loop.
#include "ui/controls/ControlUI.h"
#include "ui/paint/MessageRoutes.h"
#include "ui/paint/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

namespace {

// Controls see the modifier keys and mouse buttons held at the time of the
// event, as the MK_ bits of mouse messages carry them.
WORD CurrentKeyState()
{
    // GetKeyState reports a negative value while a key or button is down, as of the message now
    // being handled rather than the physical state at this instant; each held key sets its own
    // bit.
    WORD state = 0;
    if (::GetKeyState(VK_LBUTTON) < 0) state |= UIKEYSTATE_LBUTTON;
    if (::GetKeyState(VK_RBUTTON) < 0) state |= UIKEYSTATE_RBUTTON;
    if (::GetKeyState(VK_SHIFT) < 0) state |= UIKEYSTATE_SHIFT;
    if (::GetKeyState(VK_CONTROL) < 0) state |= UIKEYSTATE_CONTROL;
    if (::GetKeyState(VK_MENU) < 0) state |= UIKEYSTATE_ALT;
    return state;
}

// Reflected messages of child windows: the message number plus 0x2000.
const UINT kReflectBase = 0x2000;

}  // namespace

// Callers that know a better point overwrite ptMouse afterwards: RouteMessage, WM_MOUSEHOVER and
// WM_CAPTURECHANGED all do.
TEventUI CPaintManagerUI::MakeEvent(int type, CControlUI* pSender) const
{
    TEventUI event;
    event.Type = type;
    event.pSender = pSender;
    event.dwTimestamp = ::GetTickCount();
    event.ptMouse = m_ptLastMousePos;
    return event;
}

// A null control is skipped, so callers may pass the Get() of an empty reference directly, as
// WM_CLOSE does when nothing is hovered or pressed.
void CPaintManagerUI::SendEventTo(CControlUI* control, int type)
{
    if (control == nullptr) return;
    TEventUI event = MakeEvent(type, control);
    control->Event(event);
}

void CPaintManagerUI::TrackMouse(UINT uMsg, LPARAM lParam)
{
    // The flag is cleared on WM_MOUSEHOVER and WM_MOUSELEAVE, so the next move arms hover and
    // leave tracking again with the tooltip's hover time.
    if (!m_bMouseTracking) {
        TRACKMOUSEEVENT track = {};
        track.cbSize = sizeof(track);
        track.dwFlags = TME_HOVER | TME_LEAVE;
        track.hwndTrack = m_hWndPaint;
        track.dwHoverTime = m_tooltip.HoverTime();
        ::TrackMouseEvent(&track);
        m_bMouseTracking = true;
    }
    POINT pt = PointFromLParam(lParam);
    // Non-client moves carry screen coordinates.
    if (uMsg == WM_NCMOUSEMOVE) ::ScreenToClient(m_hWndPaint, &pt);
    m_ptLastMousePos = pt;
    CControlUI* under = FindControl(pt);
    // A control found here but owned by another manager ends the move at once: hover state is not
    // changed and no move event is sent.
    if (under != nullptr && under->GetManager() != this) return;
    // The leave handler may destroy the control under the mouse, or the
    // window (whose tree then reads as gone).
    const ControlRef target = WeakRefTo(under);
    // The hover slot is cleared and the tooltip hidden before the leave event goes out, so the
    // leave handler already sees no hover control.
    if (under != m_pEventHover.Get()) {
        if (CControlUI* left = m_pEventHover.Get()) {
            m_pEventHover = ControlRef();
            m_tooltip.Hide();
            SendEventTo(left, UIEVENT_MOUSELEAVE);
        }
        // If the leave handler destroyed the entered control, target reads as null here: no enter
        // event is sent and the hover slot stays empty.
        if (CControlUI* entered = target.Get()) {
            m_pEventHover = target;
            SendEventTo(entered, UIEVENT_MOUSEENTER);
        }
    }
    // A drag stays with the control that got the button down.
    SendEventTo(m_pEventClick != nullptr ? m_pEventClick.Get() : target.Get(), UIEVENT_MOUSEMOVE);
}

// An empty tooltip shows nothing; otherwise the tip is placed against the control's rectangle with
// the control's own tooltip width.
void CPaintManagerUI::ShowToolTip(CControlUI* pControl)
{
    const CUiString text = pControl->GetToolTip();
    if (text.IsEmpty()) return;
    m_tooltip.Show(m_hWndPaint, GetInstance(), text, pControl->GetPos(), pControl->GetToolTipWidth());
}

// Only Client and Screen store their point as the last mouse position; LastMousePos and Cursor
// return without storing. Example: a Screen lParam of (100,200) with the client origin at screen
// (40,60) yields and stores (60,140).
POINT CPaintManagerUI::RoutedPoint(EventPoint source, LPARAM lParam)
{
    POINT pt = m_ptLastMousePos;
    switch (source) {
    case EventPoint::LastMousePos:
        return pt;
    case EventPoint::Client:
        pt = PointFromLParam(lParam);
        break;
    case EventPoint::Screen:
        pt = PointFromLParam(lParam);
        ::ScreenToClient(m_hWndPaint, &pt);
        break;
    case EventPoint::Cursor:
        pt = POINT{0, 0};
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_hWndPaint, &pt);
        return pt;
    }
    m_ptLastMousePos = pt;
    return pt;
}

// ControlAtPoint looks only among this manager's own controls; a value outside the four cases
// yields null.
CControlUI* CPaintManagerUI::RoutedTarget(EventTarget target, POINT pt) const
{
    switch (target) {
    case EventTarget::Focus:
        return m_pFocus.Get();
    case EventTarget::KeyControl:
        return m_pEventKey.Get();
    case EventTarget::ClickControl:
        return m_pEventClick.Get();
    case EventTarget::ControlAtPoint:
        return OwnControlAt(pt);
    }
    return nullptr;
}

// Returns false when uMsg has no route, when no target is found, or when the target is gone before
// its event; otherwise one event reaches the target and true is returned.
bool CPaintManagerUI::RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const MessageRoute* route = FindMessageRoute(uMsg);
    if (route == nullptr) return false;
    const unsigned steps = route->steps;
    // A press gives the paint window keyboard focus before anything else is resolved.
    if (steps & kRoutePress) ::SetFocus(m_hWndPaint);
    const POINT pt = RoutedPoint(route->point, lParam);
    // Capture is released before the target is looked up, so the lookup sees the window without
    // the press.
    if ((steps & kRouteReleaseFirst) && m_bMouseCapture) ReleaseCapture();
    // Held weakly: the steps below run handlers, which may destroy the
    // target or the window (whose tree then reads as gone).
    ControlRef target = WeakRefTo(RoutedTarget(route->target, pt));
    if (target == nullptr) return false;
    // A control without UIFLAG_SETCURSOR makes the route report false, and WM_SETCURSOR then falls
    // back to default cursor handling.
    if ((steps & kRouteCursorControlsOnly) && (target->GetControlFlags() & UIFLAG_SETCURSOR) == 0) return false;
    if (steps & kRoutePress) m_pEventClick = target;
    if (steps & kRouteTakeKey) m_pEventKey = target;
    if (steps & kRouteFocusTarget) target->SetFocus();
    if (steps & kRouteReleaseForTarget) {
        if (m_bMouseCapture) ReleaseCapture();
        // The target is looked up again by the same rule and point instead of being kept, so the
        // event goes to what the route names after the release.
        target = WeakRefTo(RoutedTarget(route->target, pt));
    }
    // The focus and release handlers may have ended the target.
    if (target == nullptr) return false;
    // Capture is taken only once the target is known to still exist.
    if (steps & kRoutePress) SetCapture();
    CControlUI* control = target.Get();
    if (control == nullptr) return false;
    TEventUI event = MakeEvent(route->eventType, control);
    event.ptMouse = pt;
    // Key state is sampled here, after the focus and capture steps, and the route's field list
    // decides which fields take wParam, lParam and that state.
    FillRoutedFields(event, route->fields, wParam, lParam, CurrentKeyState());
    control->Event(event);
    // The click and key slots are cleared only after the event, so the handler still sees itself
    // as the pressed or key control.
    if (steps & kRouteEndClick) m_pEventClick = ControlRef();
    if (steps & kRouteEndKey) m_pEventKey = ControlRef();
    // The synthetic move at the stored position makes TrackMouse redo hover and move handling for
    // the state after this event.
    if (steps & kRouteMoveAfter)
        ::SendMessageW(m_hWndPaint, WM_MOUSEMOVE, 0, MAKELPARAM(m_ptLastMousePos.x, m_ptLastMousePos.y));
    return true;
}

bool CPaintManagerUI::OfferToFilters(const DispatchScope<CPaintManagerUI>& scope,
                                     const ListenerList<IMessageFilterUI>& filters, UINT uMsg, WPARAM wParam,
                                     LPARAM lParam, LRESULT& lRes)
{
    // A filter's result reaches lRes only when that filter sets handled; the lambda's return tells
    // scope.Offer whether the message was taken.
    return scope.Offer(filters, [&](IMessageFilterUI* filter) {
        bool handled = false;
        const LRESULT result = filter->MessageHandler(uMsg, wParam, lParam, handled);
        if (handled) lRes = result;
        return handled;
    });
}

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes)
{
    // Without a paint window nothing is handled, so the caller's default processing runs.
    if (m_hWndPaint == nullptr) return false;
    // A notification or filter that ended the window ends the message.
    const DispatchScope<CPaintManagerUI> scope = Dispatch();
    // Pending asynchronous notifications go out before any filter sees the message; then filters,
    // then the manager's own answers.
    DeliverQueuedNotifications();
    if (OfferToFilters(scope, m_aMessageFilters, uMsg, wParam, lParam, lRes)) return true;
    return scope.Run([&] { return AnswerMessage(uMsg, wParam, lParam, lRes); });
}

bool CPaintManagerUI::AnswerMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes)
{
    switch (uMsg) {
    // This message is taken as the signal to run DeleteDelayedCleanup; processing then continues
    // as unhandled.
    case WM_APP + 1:
        DeleteDelayedCleanup();
        break;
    case WM_CLOSE: {
        // Closing ends the hover and any press with leave and button-up events, clears control
        // focus and hands keyboard focus to the owner window; the message is still left unhandled,
        // so default processing goes on.
        SendEventTo(m_pEventHover.Get(), UIEVENT_MOUSELEAVE);
        SendEventTo(m_pEventClick.Get(), UIEVENT_BUTTONUP);
        SetFocus(nullptr);
        HWND owner = ::GetWindow(m_hWndPaint, GW_OWNER);
        if (owner != nullptr) ::SetFocus(owner);
        break;
    }
    case WM_ERASEBKGND:
        // Answering 1 reports the background as erased, so the default erase never runs.
        lRes = 1;
        return true;
    case WM_PAINT:
        // A minimized window is left to default painting.
        if (::IsIconic(m_hWndPaint)) break;
        Paint();
        return true;
    case WM_PRINTCLIENT:
        PrintClient(reinterpret_cast<HDC>(wParam), lParam);
        break;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<LPMINMAXINFO>(lParam);
        if (info == nullptr) break;
        const SIZE minimum = GetMinInfo();
        const SIZE maximum = GetMaxInfo();
        // Only positive sizes override the system's limits. Example: a minimum of (300,0) sets the
        // minimum track width to 300 and leaves the minimum height as the system gave it.
        if (minimum.cx > 0) info->ptMinTrackSize.x = minimum.cx;
        if (minimum.cy > 0) info->ptMinTrackSize.y = minimum.cy;
        if (maximum.cx > 0) info->ptMaxTrackSize.x = maximum.cx;
        if (maximum.cy > 0) info->ptMaxTrackSize.y = maximum.cy;
        break;
    }
    case WM_SIZE:
        // The size message is reported handled whether or not a route delivered it, and the root
        // is marked for relayout either way.
        RouteMessage(uMsg, wParam, lParam);
        if (m_pRoot != nullptr) m_pRoot->NeedUpdate();
        return true;
    case WM_TIMER:
        HandleTimer(wParam);
        break;
    case WM_MOUSEHOVER: {
        // Hover tracking has ended with this message, so the next move arms it again.
        m_bMouseTracking = false;
        const POINT pt = PointFromLParam(lParam);
        CControlUI* under = OwnControlAt(pt);
        if (under == nullptr) break;
        if (CControlUI* hover = m_pEventHover.Get()) {
            // The hover event goes to the stored hover control, which may differ from the control
            // under the point; the tooltip goes to the control under the point.
            TEventUI event = MakeEvent(UIEVENT_MOUSEHOVER, hover);
            event.ptMouse = pt;
            hover->Event(event);
            // The hover handler may have changed the tree.
            under = OwnControlAt(pt);
        }
        if (under != nullptr) ShowToolTip(under);
        return true;
    }
    case WM_MOUSELEAVE:
        m_tooltip.Hide();
        // The synthetic move at (-1,-1), a point outside the client area, runs TrackMouse's hover
        // change while the flag is still set, so TrackMouse does not arm tracking again; the flag
        // is cleared only after.
        if (m_bMouseTracking) ::SendMessageW(m_hWndPaint, WM_MOUSEMOVE, 0, MAKELPARAM(-1, -1));
        m_bMouseTracking = false;
        break;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        TrackMouse(uMsg, lParam);
        break;
    case WM_CAPTURECHANGED: {
        // Another window took the mouse in the middle of a press (a message
        // box, a drag of another program): the press ends without a click.
        if (!m_bMouseCapture || reinterpret_cast<HWND>(lParam) == m_hWndPaint) break;
        m_bMouseCapture = false;
        CControlUI* click = m_pEventClick.Get();
        if (click == nullptr) break;
        m_pEventClick = ControlRef();
        TEventUI event = MakeEvent(UIEVENT_BUTTONUP, click);
        // A point of (-1,-1) tells the handler that the button went up outside the window.
        event.ptMouse = POINT{-1, -1};
        click->Event(event);
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        RouteMessage(uMsg, wParam, lParam);
        break;
    case WM_SETCURSOR:
        // Only the client area is handled; borders and caption keep their system cursors.
        if (LOWORD(lParam) != HTCLIENT) break;
        // While captured the cursor stays as the pressed control set it.
        if (m_bMouseCapture || RouteMessage(uMsg, wParam, lParam)) {
            lRes = TRUE;
            return true;
        }
        break;
    case WM_COMMAND:
        // A zero lParam carries no control window and is left to default processing; otherwise the
        // message is reflected to that child. Example: WM_COMMAND, 0x0111, arrives at the child as
        // 0x2111.
        if (lParam == 0) break;
        lRes = ::SendMessageW(reinterpret_cast<HWND>(lParam), kReflectBase + uMsg, wParam, lParam);
        return true;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<LPNMHDR>(lParam);
        // WM_NOTIFY is reported handled even when the header is null.
        if (header != nullptr) lRes = ::SendMessageW(header->hwndFrom, kReflectBase + uMsg, wParam, lParam);
        return true;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        if (lParam == 0) break;
        lRes = ::SendMessageW(reinterpret_cast<HWND>(lParam), kReflectBase + uMsg, wParam, lParam);
        return true;
    default:
        break;
    }

    // Notifications queued by the handlers above go out before the message is reported unhandled.
    DeliverQueuedNotifications();
    return false;
}

bool CPaintManagerUI::PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes)
{
    // Only pre-message filters and the pre-message answers run here; queued notifications are not
    // delivered.
    const DispatchScope<CPaintManagerUI> scope = Dispatch();
    if (OfferToFilters(scope, m_aPreMessageFilters, uMsg, wParam, lParam, lRes)) return true;
    return scope.Run([&] { return AnswerPreMessage(uMsg, wParam, lParam); });
}

bool CPaintManagerUI::AnswerPreMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_KEYDOWN:
        if (wParam != VK_TAB) return false;
        // A rich edit that wants tab characters gets the key itself.
        if (m_pFocus != nullptr && m_pFocus->IsVisible() && m_pFocus->IsEnabled() &&
            std::wcsstr(m_pFocus->GetClass(), L"RichEditUI") != nullptr)
            return false;
        // Tab moves focus forward, or backward while Shift is held.
        SetNextTabControl(::GetKeyState(VK_SHIFT) >= 0);
        return true;
    case WM_SYSCHAR:
        // Alt with a character moves focus by shortcut and consumes the message only when
        // FocusShortcut reports success.
        return FocusShortcut(static_cast<TCHAR>(wParam));
    case WM_SYSKEYDOWN:
        // System keys are routed to controls but reported untranslated, so the system still
        // handles them.
        RouteMessage(uMsg, wParam, lParam);
        return false;
    default:
        return false;
    }
}

bool CPaintManagerUI::TranslateMessage(const LPMSG pMsg)
{
    if (pMsg == nullptr || pMsg->hwnd == nullptr) return false;
    // A child window's keys belong to the nearest skinned window above it.
    const bool child = (::GetWindowLongW(pMsg->hwnd, GWL_STYLE) & WS_CHILD) != 0;
    // Only a window with the child style climbs to its parents; the style is read once, from the
    // message window. Example: a key for an edit child checks the edit window, then its parent
    // paint window.
    for (HWND hwnd = pMsg->hwnd; hwnd != nullptr; hwnd = child ? ::GetParent(hwnd) : nullptr) {
        const CStdPtrArray& managers = Process().managers;
        for (int i = 0; i < managers.GetSize(); ++i) {
            auto* manager = static_cast<CPaintManagerUI*>(managers.GetAt(i));
            // The first manager that owns the window decides; the search stops there even when it
            // does not take the message.
            if (manager->GetPaintWindow() != hwnd) continue;
            if (manager->TranslateAccelerator(pMsg)) return true;
            LRESULT result = 0;
            return manager->PreMessageHandler(pMsg->message, pMsg->wParam, pMsg->lParam, result);
        }
    }
    return false;
}

void CPaintManagerUI::MessageLoop()
{
    MSG msg = {};
    // The loop ends on WM_QUIT, which makes GetMessageW return 0, and on error, which makes it
    // return -1.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!CPaintManagerUI::TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

}  // namespace SkinUI
