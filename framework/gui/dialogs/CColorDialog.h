#pragma once
// The system colour chooser: runs a new colour panel modally, reports every colour the user picks
// while it runs and the final colour once more when it ends. There is no cancel.
// Main thread.
#include "framework/core/core/CColor.h"
#include "framework/gui/dialogs/IColorDialogCallback.h"

namespace Vesk::GUI::Dialogs {

class CColorDialog {
public:
    CColorDialog() = default;
    virtual ~CColorDialog() = default;
    CColorDialog(const CColorDialog&) = delete;
    CColorDialog& operator=(const CColorDialog&) = delete;

    // The colour the panel starts with; null: the panel's own.
    void SetInitialColor(const Core::CColor* color);
    // The owner is not used on this platform. Always true.
    bool Run(void* owner, IColorDialogCallback* callback);

private:
    Core::CColor m_initialColor;
    bool m_hasInitialColor = false;
};

} // namespace Vesk::GUI::Dialogs
