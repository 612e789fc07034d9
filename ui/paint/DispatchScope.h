#pragma once
// The handling of one message or notification by a window, as a scope its
// steps are taken in. Handlers called by a step may end the window (close
// it, or destroy its manager); every step after that is skipped, so the
// code of a window that is gone touches nothing of it any more and no
// listener of such a window is called. Dispatching code takes each step
// that follows a handler through its scope and never checks the window
// itself.

#include "ui/base/WeakRef.h"
#include "ui/paint/ListenerList.h"

#include <type_traits>

namespace SkinUI {

template <class Window>
class DispatchScope {
public:
    // `window` reads as gone once the window is.
    explicit DispatchScope(const WeakRef<Window>& window) : m_window(window) {}

    // Takes `step` while the window lives and gives its answer; a step that
    // answers nothing counts as true. False, without taking the step, once
    // the window is gone.
    template <class Step>
    bool Run(Step step) const
    {
        if (!m_window) return false;
        if constexpr (std::is_void_v<std::invoke_result_t<Step&>>) {
            step();
            return true;
        } else {
            return static_cast<bool>(step());
        }
    }

    // Hands the listeners to `offer` in turn while the window lives (see
    // ListenerList); true as soon as one took it.
    template <class Listener, class Step>
    bool Offer(const ListenerList<Listener>& listeners, Step offer) const
    {
        return listeners.OfferWhileAlive(m_window, offer);
    }

private:
    WeakRef<Window> m_window;
};

}  // namespace SkinUI
