#pragma once
// The control timers of one window. Every (control, local id) pair runs on a
// system timer of the window with an id of its own; a killed timer keeps its
// record and window id, so restarting it gives WM_TIMER the same id again.
// Controls are held weakly: the timers of a control that died are never
// found, and are stopped and forgotten by the next Set or DropGone.
//
// Timers that come due together tick together: the system hands out one
// WM_TIMER at a time and paints in between, so three captions stepping on
// timers a millisecond apart would repaint the window three times a step.
// A WM_TIMER therefore also ticks every other timer of the window due within
// a few milliseconds; such a timer's own WM_TIMER, when it comes, is then
// passed over. No timer ticks more often than its period.

#include "ui/base/Platform.h"
#include "ui/paint/ControlRef.h"

#include <vector>

namespace SkinUI {

class TimerTable {
public:
    struct Timer {
        ControlRef control;
        UINT localId;
        HWND window;
        UINT windowId;
        bool killed;
        UINT elapse;
        DWORD due;         // tick count at which its system timer comes next
        bool tickedEarly;  // ticked with another one: its next WM_TIMER is passed over
    };

    // How close to its time a timer must be to tick with another one.
    static const DWORD kJoinMs = 10;

    TimerTable() = default;
    ~TimerTable();
    TimerTable(const TimerTable&) = delete;
    TimerTable& operator=(const TimerTable&) = delete;

    // Starts the timer `localId` of `control` on `window`. False when it is
    // already running, when no window id is free, or when the system refuses.
    bool Set(HWND window, const ControlRef& control, UINT localId, UINT elapse);
    // Stops the running timer; its record stays for a restart. False when
    // there is no running timer of that id.
    bool Kill(HWND window, const CControlUI* control, UINT localId);
    // Stops and forgets every timer of `control`.
    void KillAll(const CControlUI* control);
    // Stops and forgets every timer whose control is gone.
    void DropGone();
    // Stops and forgets every timer of `window`.
    void RemoveAll(HWND window);

    // The running timer behind a WM_TIMER of `window` (ids are compared in
    // their low 16 bits, as the message carries them), or false.
    bool FindRunning(HWND window, WPARAM windowId, Timer& found) const;
    // A WM_TIMER of `window` came at tick count `now`: the timers that tick
    // now, in order. That is the timer behind it (none when it ticked early
    // with another one already) and every other running timer of the window
    // due within kJoinMs (a quarter of its period for shorter ones).
    void TakeDue(HWND window, WPARAM windowId, DWORD now, std::vector<Timer>& due);

    // Window ids are (previous + 1) modulo 255 from this start, so the first
    // one handed out is 17.
    static const UINT kFirstCounter = 4096;

private:
    bool WindowIdInUse(HWND window, UINT id) const;
    static void Stop(const Timer& timer);

    std::vector<Timer> m_timers;
    UINT m_counter = kFirstCounter;
};

}  // namespace SkinUI
