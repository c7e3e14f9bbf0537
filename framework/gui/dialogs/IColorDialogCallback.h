#pragma once
#include "framework/core/core/CColor.h"

namespace Vesk::GUI::Dialogs {

// Hears the colours a colour dialog reports. Main thread.
class IColorDialogCallback {
public:
    // A colour was chosen (each change while the panel runs, and the final colour once more).
    virtual void OnColorChanged(const Core::CColor& color) = 0;
    virtual ~IColorDialogCallback() = default;
};

} // namespace Vesk::GUI::Dialogs
