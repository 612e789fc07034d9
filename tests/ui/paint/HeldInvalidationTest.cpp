/*
 * Checks HeldInvalidation against a real shown popup window. Rectangles passed to Keep while a
 * hold is open are collected. Only the Release that balances the first Hold turns them into the
 * window's invalid area. Keep reports whether it took the rectangle, and a window destroyed before
 * that release must not carry its rectangles into the next hold.
 */
#include "ui/paint/HeldInvalidation.h"

#include <gtest/gtest.h>

using namespace SkinUI;

namespace {

// Only a shown window keeps an invalid area; this one is never activated.
class HeldInvalidationTest : public ::testing::Test {
protected:
    // Makes a 300x100 popup that never takes focus and validates it at once, so each test starts
    // with no invalid area. The second test calls this again to replace a window it destroyed.
    void SetUp() override
    {
        m_window = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"STATIC", L"", WS_POPUP, 20, 20, 300, 100,
                                     nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
        ::ShowWindow(m_window, SW_SHOWNOACTIVATE);
        ::ValidateRect(m_window, nullptr);
    }
    void TearDown() override
    {
        if (::IsWindow(m_window)) ::DestroyWindow(m_window);
    }
    // Copies the window's update region into a scratch region. Only a result above NULLREGION
    // means something is invalid, and then the client point is tested against that region.
    bool Invalid(int x, int y)
    {
        HRGN region = ::CreateRectRgn(0, 0, 0, 0);
        const bool inside = ::GetUpdateRgn(m_window, region, FALSE) > NULLREGION && ::PtInRegion(region, x, y);
        ::DeleteObject(region);
        return inside;
    }

    HWND m_window = nullptr;
    HeldInvalidation m_held;
};

TEST_F(HeldInvalidationTest, WhatIsKeptWhileHeldBecomesInvalidAtTheOutermostReleaseAndNothingElse)
{
    m_held.Hold();
    EXPECT_TRUE(m_held.Keep(RECT{10, 10, 50, 30}));
    m_held.Hold();
    EXPECT_TRUE(m_held.Keep(RECT{100, 10, 140, 30}));
    // A zero-width rectangle is still accepted while held. The point (200,70) inside it must stay
    // valid after the release.
    EXPECT_TRUE(m_held.Keep(RECT{200, 60, 200, 90}));  // empty: nothing to paint
    m_held.Release(m_window);
    EXPECT_FALSE(::GetUpdateRect(m_window, nullptr, FALSE)) << "an inner release hands nothing over";
    // The outer hold is still open after the inner release, so this rectangle joins the pending
    // set. It is what makes (80,35) invalid, while (80,15) lies between the first two rectangles
    // and above this one.
    EXPECT_TRUE(m_held.Keep(RECT{40, 20, 120, 40}));
    m_held.Release(m_window);

    struct Point {
        int x, y;
        bool invalid;
    };
    const Point points[] = {
        {10, 10, true},  {49, 29, true},  {100, 10, true}, {139, 29, true}, {80, 35, true},
        {80, 15, false}, {60, 50, false}, {200, 70, false}, {5, 5, false},   {150, 20, false},
    };
    for (const Point& p : points) EXPECT_EQ(p.invalid, Invalid(p.x, p.y)) << p.x << "," << p.y;

    // Nothing held: the caller invalidates itself.
    ::ValidateRect(m_window, nullptr);
    // With no hold open Keep refuses the rectangle. That false tells the caller to invalidate the
    // window itself.
    EXPECT_FALSE(m_held.Keep(RECT{0, 0, 10, 10}));
    m_held.Release(m_window);  // one release too many changes nothing
    EXPECT_FALSE(::GetUpdateRect(m_window, nullptr, FALSE));
}

TEST_F(HeldInvalidationTest, AWindowGoneBeforeTheReleaseTakesNothingAndTheNextHoldStartsEmpty)
{
    m_held.Hold();
    m_held.Keep(RECT{10, 10, 50, 30});
    ::DestroyWindow(m_window);
    // Releases against a handle that no longer names a window. The kept rectangle must be dropped,
    // not saved for the new window.
    m_held.Release(m_window);

    SetUp();
    m_held.Hold();
    m_held.Keep(RECT{100, 10, 140, 30});
    m_held.Release(m_window);
    EXPECT_TRUE(Invalid(120, 20));
    // (20,20) lies in the rectangle kept before the window was destroyed. The new hold must start
    // with only its own rectangle.
    EXPECT_FALSE(Invalid(20, 20)) << "a rectangle of the earlier hold came back";
}

}  // namespace
