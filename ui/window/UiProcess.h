#pragma once
// The framework's process-wide state as one object: the resource context
// (module instance, skin folder and archive), the paint managers' shared
// tables (colour adjustment, the list of managers, language strings) and
// the windows' shared skin archive. The program makes it first thing in its
// entry point and keeps it until it ends; the framework's static calls
// (CPaintManagerUI::SetInstance, SetResourceZip, SetHSL, MessageLoop...)
// reach it. A test makes one in its fixture to start from fresh state.

#include "ui/markup/ResourceContextUI.h"
#include "ui/paint/PaintProcessState.h"
#include "ui/window/WindowProcessState.h"

namespace SkinUI {

class UiProcess {
public:
    UiProcess() = default;
    UiProcess(const UiProcess&) = delete;
    UiProcess& operator=(const UiProcess&) = delete;

private:
    // Made in this order and ended in the reverse one.
    ResourceContextState m_resources;
    PaintProcessState m_paint;
    WindowProcessState m_windows;
};

}  // namespace SkinUI
