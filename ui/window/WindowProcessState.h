#pragma once
// The state the skinned windows of a process share: one part of the
// program's UiProcess.

#include "ui/base/Platform.h"
#include "ui/base/ProcessPart.h"

namespace SkinUI {

class WindowProcessState : public ProcessPart<WindowProcessState> {
public:
    WindowProcessState() = default;

    // The locked skin archive resource, shared by every window that reads
    // its skin from the program's resources.
    LPBYTE skinArchive = nullptr;
};

}  // namespace SkinUI
