#pragma once
// Invalid rectangles gathered while a window handles one message, handed to
// the window system in one call at the end. Every InvalidateRect is a round
// trip to the window server under Wine: three scrolling captions stepping on
// one timer pass asked three times for what one region says.
//
// Holding nests; the outermost Release hands the rectangles over. A window
// that is gone by then takes nothing.

#include "ui/base/Platform.h"

#include <vector>

namespace SkinUI {

class HeldInvalidation {
public:
    HeldInvalidation() = default;
    HeldInvalidation(const HeldInvalidation&) = delete;
    HeldInvalidation& operator=(const HeldInvalidation&) = delete;

    void Hold() { ++m_depth; }
    // True when the rectangle was kept for the release; false when nothing
    // is held and the caller invalidates at once.
    bool Keep(const RECT& rc);
    // Ends one hold; the outermost invalidates what was kept on `window`.
    void Release(HWND window);

private:
    int m_depth = 0;
    std::vector<RECT> m_rects;
};

}  // namespace SkinUI
