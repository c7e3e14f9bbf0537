#pragma once
// The skin data of one loaded skin (see ISkinUI): its skin model and everything the build of the
// skin registered with it. A skin widget, a sub-skin and every widget-collection item own one; a
// nested skin's data knows its parent's, follows its loaded state and stops with it.
//
// Lifecycle, driven by the host: built empty and not loaded; the skin is built into it; SetLoaded
// (true) when the skin starts; SendStopSignal and SetLoaded (false) when it stops; Clear for the
// next skin (after a failed load, at unload, at destruction). Main thread, and no lock: capture
// events come from mouse handling on that thread.
#include <memory>
#include <string>
#include <vector>

#include "framework/appengine/model/CSkinModel.h"
#include "framework/appengine/ui/CWidgetOpenList.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/ISystemObjectDestroy.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/layout/ILayoutCell.h"
#include "framework/gui/layout/ITableLayoutRow.h"
#include "framework/gui/light/ILightWidget.h"

namespace Vesk::Core {
class IMessageLog;
}
namespace Vesk::DataModel::Objects {
class ICustomPropertyInitFactory;
}

namespace Vesk::AppEngine {

class CGUISkinData : public virtual ISkinUI {
public:
    // The model is built with the timer provider, the thread invoker, the property factory and
    // the log (each may be null). With a parent: follows its loaded state, stops with it and
    // takes its GUI thread invoker.
    CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker, ISkinUI* parent,
                 DataModel::Objects::ICustomPropertyInitFactory* propertyFactory, Core::IMessageLog* log);
    // Leaves the parent, then Clear.
    ~CGUISkinData() override;
    CGUISkinData(const CGUISkinData&) = delete;
    CGUISkinData& operator=(const CGUISkinData&) = delete;

    // ICapture
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_captureBegin; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_captureEnd; }
    bool IsCapturing() const override { return m_captureCount > 0; }
    void BeginCapture() override;
    void EndCapture() override;

    // ISkinUI
    void AddFontFile(const char* path) override;
    void AddDisconnectable(Core::IDisconnect* object) override;
    void AddSystemObject(GUI::ISystemObjectDestroy* object) override;
    void AddNativeWidget(GUI::IWidget* widget) override;
    void AddLightWidget(GUI::ILightWidget* widget) override;
    void AddLayoutCell(Layout::ILayoutCell* cell) override;
    // The topmost cell of the tree the skin's first cell is in (its host's, when it has one); null
    // without cells.
    [[nodiscard]] Layout::ILayoutCell* GetTopLayoutCell() const;
    void AddTableRow(Layout::ITableLayoutRow* row) override;
    void AddUnloadCommand(Core::ICommand* command) override;
    void AddUnloadDisconnect(Core::IDisconnect* object) override;
    void AddCaptureSource(const Core::IConstCapture* source) override;
    void RemoveCaptureSource(const Core::IConstCapture* source) override;
    void WatchCaptureBegin(const Core::IConstCapture* source) override;
    void WatchCaptureEnd(const Core::IConstCapture* source) override;
    [[nodiscard]] CWidgetOpenList& GetOpenList() override { return m_openList; }
    void SetParentOpenList(ISkinWidgetOpenList* list) override;
    void AddStopListener(Core::ICommand* command) override;
    void RemoveStopListener(Core::ICommand* command) override;
    [[nodiscard]] int GetRefreshPriority() const override { return m_refreshPriority; }
    void SetRefreshPriority(int priority) override { m_refreshPriority = priority; }
    [[nodiscard]] double GetZoom() const override { return m_zoom; }
    [[nodiscard]] double GetScaleFactor() const override { return m_scaleFactor; }
    [[nodiscard]] CSkinModel& GetModel() override { return m_model; }
    [[nodiscard]] const CSkinModel& GetModel() const override { return m_model; }
    [[nodiscard]] System::IThreadInvoker* GetThreadInvoker() const override { return m_guiInvoker; }
    void SetThreadInvoker(System::IThreadInvoker* invoker) override { m_guiInvoker = invoker; }
    void Disconnect() override;
    [[nodiscard]] bool IsLoaded() const override;
    [[nodiscard]] Core::IEventProvider& GetLoadedChangedEventProvider() override { return m_loadedChanged; }

    // Nothing when unchanged; fires the loaded-changed event when IsLoaded changes.
    void SetLoaded(bool loaded);
    // The skin stops: disconnectables disconnected, native views and native objects of windows
    // and tooltips destroyed (the objects stay), stop listeners executed.
    void SendStopSignal();
    // Stop signal, Disconnect, the model cleared, then everything the skin registered destroyed
    // and the font files unregistered.
    void Clear();
    void SetZoom(double zoom) { m_zoom = zoom; }
    void SetScaleFactor(double factor) { m_scaleFactor = factor; }
    [[nodiscard]] ISkinUI* GetParent() const { return m_parent; }
    [[nodiscard]] int GetCaptureCount() const { return m_captureCount; }

private:
    struct SCaptureSource {
        const Core::IConstCapture* source;
        bool begin; // the capture-begin counter listens to its begin event
        bool end;   // the capture-end counter listens to its end event
    };

    void OnParentLoadedChanged();
    void StopListening(const SCaptureSource& entry);
    void DetachLayoutCells();
    void DetachLightWidgets();
    void RunUnloadCommands();
    void DestroyRegistered();

    CSkinModel m_model;
    int m_refreshPriority = 0;
    double m_zoom = 1.0;
    double m_scaleFactor = 1.0;
    Core::TCommand<CGUISkinData> m_parentLoadedRelay{this, &CGUISkinData::OnParentLoadedChanged};
    std::vector<std::unique_ptr<Core::IDisconnect>> m_disconnectables;
    std::vector<std::unique_ptr<GUI::ISystemObjectDestroy>> m_systemObjects;
    std::vector<std::unique_ptr<GUI::IWidget>> m_nativeWidgets;
    std::vector<std::unique_ptr<GUI::ILightWidget>> m_lightWidgets;
    std::vector<std::unique_ptr<Layout::ILayoutCell>> m_layoutCells;
    std::vector<Layout::ITableLayoutRow*> m_tableRows;
    std::vector<std::string> m_fontFiles;
    std::vector<SCaptureSource> m_captureSources;
    std::vector<Core::ICommand*> m_stopListeners;
    // What the skin runs when it disconnects, in the order given: an owned command, or an object to
    // disconnect (most of them: one per connected widget, kept here without a block of its own).
    struct SUnloadStep {
        std::unique_ptr<Core::ICommand> command;
        Core::IDisconnect* disconnect = nullptr;
    };
    std::vector<SUnloadStep> m_unloadSteps;
    System::IThreadInvoker* m_guiInvoker = nullptr;
    CWidgetOpenList m_openList{true};
    ISkinWidgetOpenList* m_parentOpenList = nullptr;
    int m_captureCount = 0;
    mutable Core::CEventProvider m_captureBegin;
    mutable Core::CEventProvider m_captureEnd;
    Core::TCommand<CGUISkinData> m_captureBeginCounter{this, &CGUISkinData::BeginCapture};
    Core::TCommand<CGUISkinData> m_captureEndCounter{this, &CGUISkinData::EndCapture};
    Core::TCommand<CGUISkinData> m_parentStopRelay{this, &CGUISkinData::SendStopSignal};
    ISkinUI* m_parent;
    bool m_loaded = false;
    Core::CEventProvider m_loadedChanged;
};

} // namespace Vesk::AppEngine
