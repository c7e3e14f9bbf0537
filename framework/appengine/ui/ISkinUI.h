#pragma once
// One loaded skin as its builders see it: the element handlers register with it what they create
// (owned widgets, layout cells, windows, tooltips, commands to run at unload), the captures it
// counts as user gestures, its open list, its settings and its model. It is itself a capture
// source (a nested skin registers its skin data with its parent) and it is loaded while its skin
// runs. Main thread (every operation).
#include "framework/core/core/ICapture.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/events/IEventProvider.h"

namespace Vesk::System {
class IThreadInvoker;
}
namespace Vesk::GUI {
class ILightWidget;
class ISystemObjectDestroy;
class IWidget;
} // namespace Vesk::GUI
namespace Vesk::Layout {
class ILayoutCell;
class ITableLayoutRow;
} // namespace Vesk::Layout

namespace Vesk::AppEngine {

class ISkinModel;
class ISkinWidgetOpenList;

class ISkinUI : public virtual Core::ICapture, public virtual Core::IDisconnect {
public:
    // ICapture: the begin and end events fire when the capture count leaves 0 and returns to it;
    // IsCapturing is count > 0; BeginCapture counts one up, EndCapture one down (nothing at 0).

    // Keeps a copy of the path of a font file the skin registered with the system; the file is
    // unregistered when the skin is cleared.
    virtual void AddFontFile(const char* path) = 0;
    // Owned. Disconnected when the skin stops, destroyed when it is cleared.
    virtual void AddDisconnectable(Core::IDisconnect* object) = 0;
    // Owned: a window or a tooltip of the skin. Its native object is destroyed when the skin stops,
    // the object itself when the skin is cleared.
    virtual void AddSystemObject(GUI::ISystemObjectDestroy* object) = 0;
    // Owned. Its native view is destroyed when the skin stops, the widget when it is cleared.
    virtual void AddNativeWidget(GUI::IWidget* widget) = 0;
    // Owned, and added to its parent without ownership. Detached when the skin disconnects.
    virtual void AddLightWidget(GUI::ILightWidget* widget) = 0;
    // Owned, and added to its parent cell without ownership. Detached when the skin disconnects.
    virtual void AddLayoutCell(Layout::ILayoutCell* cell) = 0;
    // Owned by its table; removed from it when the skin is cleared.
    virtual void AddTableRow(Layout::ITableLayoutRow* row) = 0;
    // Owned. Executed once, then destroyed, when the skin disconnects.
    virtual void AddUnloadCommand(Core::ICommand* command) = 0;
    // Not owned (it must last until then): disconnected once when the skin disconnects, in turn with
    // the unload commands.
    virtual void AddUnloadDisconnect(Core::IDisconnect* object) = 0;

    // Counts the source's captures as this skin's (WatchCaptureBegin and WatchCaptureEnd).
    virtual void AddCaptureSource(const Core::IConstCapture* source) = 0;
    // Forgets every entry of the source and stops listening to it.
    virtual void RemoveCaptureSource(const Core::IConstCapture* source) = 0;
    virtual void WatchCaptureBegin(const Core::IConstCapture* source) = 0;
    virtual void WatchCaptureEnd(const Core::IConstCapture* source) = 0;

    [[nodiscard]] virtual ISkinWidgetOpenList& GetOpenList() = 0;
    // Non-null: this skin's open list follows that list (enabled with it, added to it as a child).
    // Null: the list is let go and, when enabled, every pending entry of this skin's list runs.
    virtual void SetParentOpenList(ISkinWidgetOpenList* list) = 0;
    // Not owned; executed when the skin stops.
    virtual void AddStopListener(Core::ICommand* command) = 0;
    // Removes every entry of the command.
    virtual void RemoveStopListener(Core::ICommand* command) = 0;

    // 0 (timers on the GUI run loop), 1 "normal" or 2 "high" (timers on a thread of their own).
    [[nodiscard]] virtual int GetRefreshPriority() const = 0;
    virtual void SetRefreshPriority(int priority) = 0;
    [[nodiscard]] virtual double GetZoom() const = 0;
    // The backing scale factor of the screen.
    [[nodiscard]] virtual double GetScaleFactor() const = 0;
    [[nodiscard]] virtual ISkinModel& GetModel() = 0;
    [[nodiscard]] virtual const ISkinModel& GetModel() const = 0;
    // The thread that runs the skin's widgets; null until the host sets it.
    [[nodiscard]] virtual System::IThreadInvoker* GetThreadInvoker() const = 0;
    virtual void SetThreadInvoker(System::IThreadInvoker* invoker) = 0;

    // Disconnect (IDisconnect) is the last step of every unload: captures, open list, model,
    // loaded state, layout cells, light widgets, unload commands.

    // The skin's own loaded flag and, for a nested skin, its parent's.
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    // Fired when IsLoaded changes.
    [[nodiscard]] virtual Core::IEventProvider& GetLoadedChangedEventProvider() = 0;
};

} // namespace Vesk::AppEngine
