// A dispatch scope takes its steps while its window lives: a handler that
// ends the window ends the steps and listener walks that follow it.
#include "ui/paint/DispatchScope.h"

#include <gtest/gtest.h>

#include <string>

using SkinUI::DispatchScope;
using SkinUI::ListenerList;
using SkinUI::WeakAnchor;
using SkinUI::WeakRef;

namespace {

// Owns the anchor that every scope over this window watches: Dispatch wraps `this` and the anchor
// in a weak reference, so one Retire call ends the window for every scope opened before or after
// it.
struct Window {
    WeakAnchor anchor;
    DispatchScope<Window> Dispatch() { return DispatchScope<Window>(WeakRef<Window>(this, anchor)); }
};

// A scripted listener: the handler appends `name` to the trace, retires the window when
// `closesWindow` is set and returns `takes`.
struct Listener {
    char name;
    bool closesWindow;
    bool takes;
};

}  // namespace

TEST(DispatchScope, TakesStepsUntilAStepEndsTheWindow)
{
    Window window;
    const DispatchScope<Window> scope = window.Dispatch();
    std::string taken;
    // A step that returns nothing counts as having run, so Run reports true; a step that returns
    // bool hands its own value back, as the false from 'b' shows while the window still lives.
    EXPECT_TRUE(scope.Run([&] { taken += 'a'; }));
    EXPECT_FALSE(scope.Run([&] {
        taken += 'b';
        return false;
    }));
    // 'c' retires the window inside its own step and still reports true: the step ran. Only later
    // steps see the window gone and are skipped, so 'd' is never appended and the step that would
    // return true gives false.
    EXPECT_TRUE(scope.Run([&] {
        taken += 'c';
        window.anchor.Retire();
    }));
    EXPECT_FALSE(scope.Run([&] { taken += 'd'; }));
    EXPECT_FALSE(scope.Run([&] { return true; }));
    EXPECT_EQ("abc", taken);
    // A scope opened after the window went takes nothing.
    EXPECT_FALSE(window.Dispatch().Run([&] { taken += 'e'; }));
    EXPECT_EQ("abc", taken);
}

TEST(DispatchScope, OffersToListenersInOrderAndStopsWhenOneTakesItOrEndsTheWindow)
{
    struct Case {
        const char* what;
        Listener listeners[3];
        bool taken;
        const char* called;
    };
    Case cases[] = {
        {"nobody takes it", {{'a', false, false}, {'b', false, false}, {'c', false, false}}, false, "abc"},
        {"the second takes it", {{'a', false, false}, {'b', false, true}, {'c', false, false}}, true, "ab"},
        {"the second ends the window", {{'a', false, false}, {'b', true, false}, {'c', false, false}}, false, "ab"},
        {"the first ends the window and takes it",
         {{'a', true, true}, {'b', false, false}, {'c', false, false}},
         true,
         "a"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window window;
        ListenerList<Listener> list;
        for (Listener& l : c.listeners) list.Add(&l);
        std::string called;
        // Offer walks the list in Add order and stops after a listener that returns true or
        // retires the window. In the last case 'a' does both, so only "a" is called and the take
        // still counts as true.
        const bool taken = window.Dispatch().Offer(list, [&](Listener* l) {
            called += l->name;
            if (l->closesWindow) window.anchor.Retire();
            return l->takes;
        });
        EXPECT_EQ(c.taken, taken);
        EXPECT_EQ(c.called, called);
    }
}
