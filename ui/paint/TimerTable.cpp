/*
 * Keeps the control timers of windows as records tied to system timer ids. Set restarts a killed
 * record or hands out a fresh window id, and first sweeps records of dead controls through
 * DropGone. Kill stops a timer but keeps its record, while KillAll, DropGone and RemoveAll erase
 * records and stop those still running. TakeDue turns one WM_TIMER into every timer that ticks
 * now, marking the ones pulled forward so their own next message is skipped.
 */
#include "ui/paint/TimerTable.h"

#include <algorithm>

namespace SkinUI {

namespace {
// Window ids wrap within 0..254, so one window can hold at most this many records with distinct
// ids.
const UINT kWindowIdCount = 255;
}

const DWORD TimerTable::kJoinMs;

TimerTable::~TimerTable()
{
    for (const Timer& timer : m_timers)
        if (!timer.killed) Stop(timer);
}

void TimerTable::Stop(const Timer& timer)
{
    // A window that is already gone took its timers with it.
    if (::IsWindow(timer.window)) ::KillTimer(timer.window, timer.windowId);
}

bool TimerTable::WindowIdInUse(HWND window, UINT id) const
{
    for (const Timer& timer : m_timers)
        if (timer.window == window && timer.windowId == id) return true;
    return false;
}

bool TimerTable::Set(HWND window, const ControlRef& control, UINT localId, UINT elapse)
{
    // Without a window the system would pick the id itself.
    if (window == nullptr || !control) return false;
    // The window ids of dead controls' timers are free again.
    DropGone();
    // A record for this control, window and local id is restarted on its old window id, so its
    // WM_TIMER keeps the same id.
    for (Timer& timer : m_timers) {
        if (!RefersTo(timer.control, control.Get()) || timer.window != window || timer.localId != localId) continue;
        if (!timer.killed) return false;
        if (::SetTimer(window, timer.windowId, elapse, nullptr) == 0) return false;
        timer.killed = false;
        timer.elapse = elapse;
        timer.due = ::GetTickCount() + elapse;
        timer.tickedEarly = false;
        return true;
    }
    // Skip ids that another record of this window still holds: two records
    // on one system timer would leave one control without its ticks.
    UINT id = m_counter;
    bool free = false;
    // Each id is tried once, starting after the counter: from 4096 the first is (4096 + 1) % 255 =
    // 17. When all 255 are held by this window, Set fails.
    for (UINT tries = 0; tries < kWindowIdCount && !free; ++tries) {
        id = (id + 1) % kWindowIdCount;
        free = !WindowIdInUse(window, id);
    }
    if (!free) return false;
    // The counter moves on before SetTimer, so a refused id is not retried first next time.
    m_counter = id;
    if (::SetTimer(window, id, elapse, nullptr) == 0) return false;
    m_timers.push_back(Timer{control, localId, window, id, false, elapse, ::GetTickCount() + elapse, false});
    return true;
}

bool TimerTable::Kill(HWND window, const CControlUI* control, UINT localId)
{
    for (Timer& timer : m_timers) {
        if (RefersTo(timer.control, control) && timer.window == window && timer.localId == localId && !timer.killed) {
            Stop(timer);
            timer.killed = true;
            timer.tickedEarly = false;
            return true;
        }
    }
    return false;
}

void TimerTable::KillAll(const CControlUI* control)
{
    // Walking backwards lets erase remove index i without shifting the records still to visit.
    for (size_t i = m_timers.size(); i-- > 0;) {
        if (!RefersTo(m_timers[i].control, control)) continue;
        if (!m_timers[i].killed) Stop(m_timers[i]);
        m_timers.erase(m_timers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TimerTable::DropGone()
{
    for (size_t i = m_timers.size(); i-- > 0;) {
        if (m_timers[i].control) continue;
        if (!m_timers[i].killed) Stop(m_timers[i]);
        m_timers.erase(m_timers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TimerTable::RemoveAll(HWND window)
{
    for (size_t i = m_timers.size(); i-- > 0;) {
        if (m_timers[i].window != window) continue;
        if (!m_timers[i].killed) Stop(m_timers[i]);
        m_timers.erase(m_timers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool TimerTable::FindRunning(HWND window, WPARAM windowId, Timer& found) const
{
    const UINT id = LOWORD(windowId);
    for (const Timer& timer : m_timers) {
        if (timer.window == window && timer.windowId == id && !timer.killed && timer.control) {
            found = timer;
            return true;
        }
    }
    return false;
}

void TimerTable::TakeDue(HWND window, WPARAM windowId, DWORD now, std::vector<Timer>& due)
{
    due.clear();
    const UINT id = LOWORD(windowId);
    Timer* came = nullptr;
    // Set keeps window ids distinct per window, so at most one record matches here.
    for (Timer& timer : m_timers)
        if (timer.window == window && timer.windowId == id && !timer.killed && timer.control) came = &timer;
    if (came == nullptr) return;
    if (came->tickedEarly) {
        came->tickedEarly = false;
        return;
    }
    came->due = now + came->elapse;
    due.push_back(*came);
    for (Timer& other : m_timers) {
        if (&other == came || other.window != window || other.killed || !other.control || other.tickedEarly) continue;
        // The join window is the smaller of kJoinMs and a quarter period: elapse 20 gives 5 ms,
        // elapse 100 gives 10 ms.
        const DWORD join = std::min<DWORD>(kJoinMs, other.elapse / 4);
        // The signed difference survives the tick count wrapping, and overdue timers come out
        // negative and join.
        if (static_cast<LONG>(other.due - now) > static_cast<LONG>(join)) continue;
        // Its system timer keeps its own time: the WM_TIMER it brings at
        // `due` is the tick just taken, the one after is the next.
        other.tickedEarly = true;
        // One period on, matching the system timer's next WM_TIMER after the one this tick
        // replaces.
        other.due += other.elapse;
        due.push_back(other);
    }
}

}  // namespace SkinUI
