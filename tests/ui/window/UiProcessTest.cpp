// The framework's process-wide state is one object: the static calls reach
// the object made last, and the one before comes back when it ends.
#include "ui/paint/PaintManagerUI.h"
#include "ui/window/UiProcess.h"

#include <gtest/gtest.h>

using namespace SkinUI;

namespace {

struct Hsl {
    short h, s, l;
};

Hsl CurrentHsl()
{
    // Starting each field at -1 means any field GetHSL leaves unwritten fails the comparisons
    // below instead of passing by chance.
    Hsl hsl = {-1, -1, -1};
    CPaintManagerUI::GetHSL(&hsl.h, &hsl.s, &hsl.l);
    return hsl;
}

}  // namespace

TEST(UiProcess, StaticCallsReachTheObjectMadeLastAndTheOneBeforeComesBack)
{
    const HINSTANCE self = ::GetModuleHandleW(nullptr);
    UiProcess outer;
    CPaintManagerUI::SetInstance(self);
    CPaintManagerUI::SetResourcePath(L"C:\\outer");
    CPaintManagerUI::SetHSL(true, 10, 20, 30);
    CPaintManagerUI::AddLanguageAttributeList(L"ID_TITLE", L"outer");
    {
        // While inner lives, every static call reaches it rather than outer.
        UiProcess inner;
        // A fresh process's state.
        EXPECT_EQ(nullptr, CPaintManagerUI::GetInstance());
        // The inner path starts empty, so outer's path is not inherited.
        EXPECT_STREQ(L"", CPaintManagerUI::GetResourcePath());
        const Hsl fresh = CurrentHsl();
        EXPECT_EQ(180, fresh.h);
        EXPECT_EQ(100, fresh.s);
        EXPECT_EQ(100, fresh.l);
        // The key outer added is absent here, so lookups do not fall back to outer's list.
        EXPECT_EQ(nullptr, CPaintManagerUI::GetLanguageAttributeList(L"ID_TITLE"));

        CPaintManagerUI::SetResourcePath(L"C:\\inner");
        CPaintManagerUI::SetHSL(true, 1, 2, 3);
        CPaintManagerUI::AddLanguageAttributeList(L"ID_TITLE", L"inner");
        EXPECT_STREQ(L"inner", CPaintManagerUI::GetLanguageAttributeList(L"ID_TITLE"));
    }
    EXPECT_EQ(self, CPaintManagerUI::GetInstance());
    // The path read back carries a trailing backslash, so "C:\outer" was stored with one appended.
    EXPECT_STREQ(L"C:\\outer\\", CPaintManagerUI::GetResourcePath());
    const Hsl kept = CurrentHsl();
    EXPECT_EQ(10, kept.h);
    EXPECT_EQ(20, kept.s);
    EXPECT_EQ(30, kept.l);
    EXPECT_STREQ(L"outer", CPaintManagerUI::GetLanguageAttributeList(L"ID_TITLE"));
}

TEST(UiProcess, AManagerGivenAWindowIsListedByTheObjectItJoinedUntilItEnds)
{
    UiProcess process;
    // Init needs a real window, so a hidden 10 x 10 popup of the system STATIC class stands in.
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, window);
    {
        CPaintManagerUI manager;
        manager.Init(window);
        // The manager joins the object current when Init runs, here process.
        ASSERT_EQ(1, CPaintManagerUI::GetPaintManagers()->GetSize());
        EXPECT_EQ(&manager, CPaintManagerUI::GetPaintManagers()->GetAt(0));
        {
            UiProcess inner;
            // A newer object starts with an empty list; the manager stays on process's list and
            // reappears once inner ends.
            EXPECT_EQ(0, CPaintManagerUI::GetPaintManagers()->GetSize());
        }
        EXPECT_EQ(1, CPaintManagerUI::GetPaintManagers()->GetSize());
    }
    // Destroying the manager removes it from the list it joined.
    EXPECT_EQ(0, CPaintManagerUI::GetPaintManagers()->GetSize());
    ::DestroyWindow(window);
}
