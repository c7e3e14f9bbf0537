#pragma once
// A non-modal set-up window of the editor: the MIDI and automation settings of one control, or the
// MIDI message of one action trigger. The command that opened it keeps it for later openings and
// destroys it with itself. Main thread.
#include "framework/core/core/C2DPoint.h"

namespace Vesk::Core {
class IEventProvider;
}
namespace Vesk::GUI {
class IWidget;
}

namespace Vesk::Audio::Plugin {

class IEditorSetupWindow {
public:
    // Creates the native window, hidden, as a child of the parent widget when it does not exist
    // (again, after the user closed it), then brings it to the front and shows it with its corner
    // at the screen point, or centred on the screen when the point is null.
    virtual void ShowOver(GUI::IWidget* parent, const Core::C2DPoint* screenPoint) = 0;
    // Fired at the start of every edit the user makes in the window.
    virtual Core::IEventProvider& GetChangeEvents() = 0;
    virtual ~IEditorSetupWindow() = default;
};

} // namespace Vesk::Audio::Plugin
