// Control timers and mouse capture.
#include "ui/controls/ControlUI.h"
#include "ui/paint/PaintManagerUI.h"

#include <vector>

namespace SkinUI {

bool CPaintManagerUI::SetTimer(CControlUI* pControl, UINT nTimerID, UINT uElapse)
{
    if (pControl == nullptr || m_hWndPaint == nullptr) return false;
    return m_timers.Set(m_hWndPaint, pControl->GetWeakRef(), nTimerID, uElapse);
}

bool CPaintManagerUI::KillTimer(CControlUI* pControl, UINT nTimerID)
{
    return m_timers.Kill(m_hWndPaint, pControl, nTimerID);
}

void CPaintManagerUI::KillTimer(CControlUI* pControl) { m_timers.KillAll(pControl); }

void CPaintManagerUI::RemoveAllTimers() { m_timers.RemoveAll(m_hWndPaint); }

bool CPaintManagerUI::HandleTimer(WPARAM wParam)
{
    // The timers of controls that died since stop here.
    m_timers.DropGone();
    TimerTable::Timer timer;
    if (!m_timers.FindRunning(m_hWndPaint, wParam, timer)) return false;
    std::vector<TimerTable::Timer> due;
    m_timers.TakeDue(m_hWndPaint, wParam, ::GetTickCount(), due);
    // What the ticks invalidate reaches the window system in one call.
    const WeakRef<CPaintManagerUI> self = GetWeakRef();
    const HWND window = m_hWndPaint;
    m_heldInvalidation.Hold();
    // A handler may end other controls, or the window (its tree then reads
    // as gone): each control is reached through its weak reference...
    for (const TimerTable::Timer& tick : due) {
        // ... or stop a timer that was to tick in this pass.
        TimerTable::Timer running;
        CControlUI* control = tick.control.Get();
        if (control == nullptr || !m_timers.FindRunning(m_hWndPaint, tick.windowId, running) ||
            running.control.Get() != control || running.localId != tick.localId)
            continue;
        TEventUI event = MakeEvent(UIEVENT_TIMER, control);
        event.wParam = tick.localId;
        control->Event(event);
    }
    if (CPaintManagerUI* alive = self.Get()) alive->m_heldInvalidation.Release(window);
    return true;
}

void CPaintManagerUI::SetCapture()
{
    ::SetCapture(m_hWndPaint);
    m_bMouseCapture = true;
}

void CPaintManagerUI::ReleaseCapture()
{
    // Cleared first: releasing sends WM_CAPTURECHANGED, which must not read
    // as a capture lost to another window.
    m_bMouseCapture = false;
    ::ReleaseCapture();
}

}  // namespace SkinUI
