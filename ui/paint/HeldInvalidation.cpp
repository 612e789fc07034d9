#include "ui/paint/HeldInvalidation.h"

#include "ui/images/GdiHandles.h"

namespace SkinUI {

bool HeldInvalidation::Keep(const RECT& rc)
{
    if (m_depth == 0) return false;
    if (rc.left < rc.right && rc.top < rc.bottom) m_rects.push_back(rc);
    return true;
}

void HeldInvalidation::Release(HWND window)
{
    if (m_depth == 0 || --m_depth > 0) return;
    std::vector<RECT> rects;
    rects.swap(m_rects);
    if (rects.empty() || window == nullptr || !::IsWindow(window)) return;
    if (rects.size() == 1) {
        ::InvalidateRect(window, &rects[0], FALSE);
        return;
    }
    // A region is built in the process; only the call below reaches the
    // window server.
    Gdi::Region region(::CreateRectRgnIndirect(&rects[0]));
    bool whole = !region;
    for (size_t i = 1; i < rects.size() && !whole; ++i) {
        Gdi::Region part(::CreateRectRgnIndirect(&rects[i]));
        whole = !part || ::CombineRgn(region, region, part, RGN_OR) == ERROR;
    }
    // Out of regions: every rectangle still gets painted.
    if (whole) {
        for (const RECT& rc : rects) ::InvalidateRect(window, &rc, FALSE);
        return;
    }
    ::InvalidateRgn(window, region, FALSE);
}

}  // namespace SkinUI
