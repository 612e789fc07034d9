#pragma once
// The state the paint managers of a process share, behind CPaintManagerUI's
// static calls: one part of the program's UiProcess.

#include "ui/base/Platform.h"
#include "ui/base/ProcessPart.h"
#include "ui/base/StdPtrArray.h"
#include "ui/paint/NamedStrings.h"

namespace SkinUI {

class PaintProcessState : public ProcessPart<PaintProcessState> {
public:
    PaintProcessState() = default;

    // The first manager made prepares the process (common controls, the
    // image library, the face of the default font).
    bool prepared = false;
    wchar_t defaultFace[LF_FACESIZE] = {0};
    // Colour adjustment of every image (hue 0..360, saturation and
    // lightness 0..200, 100 leaving them as they are).
    short hue = 180;
    short saturation = 100;
    short lightness = 100;
    // Every manager that has been given a window, in order of Init: the
    // framework's message loops offer them messages, and process-wide
    // changes repaint them.
    CStdPtrArray managers;
    NamedStrings languageStrings;
    // A skin's `Language` element has been read: later ones are not, until
    // ReLoadLanguage reads the strings again.
    bool languageRead = false;
    // The density every window reads when above 0 (tests).
    int dpiOverride = 0;
};

}  // namespace SkinUI
