/*
 * Relays the events of one connected object and of its axis configurations to a viewer's
 * listeners. ConnectSource serves connecting, reconnecting and disconnecting: it drops the
 * listeners on the old source, stores the new one, registers three listeners on it and lets the
 * subclass attach the axes. Value changes arrive through the virtual Update and mapping changes
 * through OnDisplayChanged, while captures, releases and zoom go to events of their own. Listeners
 * are registered by reference, so a command has to be removed before it is destroyed.
 */
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "framework/core/core/IDisconnect.h"
#include "framework/core/core/IUpdate.h"
#include "framework/core/core/TIConnect.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/controls/CParamViewerConfig.h"

namespace Vesk::DataModel::Controls {

// What the curve and surface viewers share: the connected object (not owned) whose value, capture
// and release events they relay, one configuration per axis attached to the object record's axis
// records, and the relays of the configurations' mapping (display changed, then changed) and zoom
// events. GUI thread only.
template <class Face, class Source, std::size_t kAxes>
class TFunctionViewer : public virtual Face,
                        public virtual Core::IUpdate,
                        public virtual Core::TIConnect<const Source>,
                        public virtual Core::IDisconnect {
public:
    TFunctionViewer()
    {
        for (CParamViewerConfig& config : m_configs) {
            // Two commands per axis, mapping before zoom; the destructor relies on that order.
            // With two axes, indices 0 and 2 are mapping listeners, 1 and 3 zoom listeners. The
            // vector holds pointers, so its growth moves no command that an event already refers
            // to.
            m_configListeners.push_back(std::make_unique<Core::TCommand<TFunctionViewer>>(this, &TFunctionViewer::OnMapping));
            config.GetMappingChangedEvent().AddListenerRef(*m_configListeners.back());
            m_configListeners.push_back(std::make_unique<Core::TCommand<TFunctionViewer>>(this, &TFunctionViewer::OnZoom));
            config.GetZoomChangedEvent().AddListenerRef(*m_configListeners.back());
        }
    }
    // The registered commands point at this object, so a copy could not share them.
    TFunctionViewer(const TFunctionViewer&) = delete;
    TFunctionViewer& operator=(const TFunctionViewer&) = delete;
    ~TFunctionViewer() override
    {
        // A connected source must still be alive here, because its events are asked to drop the
        // listeners.
        Unlisten();
        std::size_t index = 0;
        for (CParamViewerConfig& config : m_configs) {
            config.GetMappingChangedEvent().RemoveListenerRef(*m_configListeners[index++]);
            config.GetZoomChangedEvent().RemoveListenerRef(*m_configListeners[index++]);
            // Comes after both listeners are gone, so nothing raised while detaching reaches the
            // viewer being destroyed.
            config.Disconnect();
        }
    }

    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_captureEvent; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_releaseEvent; }
    bool IsCapturing() const override { return m_source != nullptr && m_source->IsCapturing(); }
    Core::IEventProvider& GetChangedEvent() override { return m_changed; }
    Core::IEventProvider& GetDisplayChangedEvent() override { return m_displayChanged; }
    Core::IEventProvider& GetZoomChangedEvent() override { return m_zoomChanged; }
    void ResetPositionsCounts() override
    {
        for (CParamViewerConfig& config : m_configs)
            config.ResetPositionsCount();
    }
    void Update() override { m_changed.Notify(); }
    void Connect(const Source& source) override { ConnectSource(&source); }
    void Connect(const Source* source) { ConnectSource(source); }
    void Disconnect() override { ConnectSource(nullptr); }

protected:
    // Attaches every configuration to its axis record of the new source.
    virtual void AttachAxes(const Source& source) = 0;
    // True makes a connect to a source notify the changed event once the axes are attached.
    virtual bool AnnounceConnection() const = 0;

    void ConnectSource(const Source* source)
    {
        // Needs the old m_source, so it comes before the assignment.
        Unlisten();
        m_source = source;
        if (source == nullptr) {
            for (CParamViewerConfig& config : m_configs)
                config.Disconnect();
            return;
        }
        // Bound to the interface method, so a subclass's override of Update runs on a value
        // change.
        m_valueListener = std::make_unique<Core::TCommand<Core::IUpdate>>(this, &Core::IUpdate::Update);
        m_captureListener = std::make_unique<Core::TCommand<TFunctionViewer>>(this, &TFunctionViewer::OnCapture);
        m_releaseListener = std::make_unique<Core::TCommand<TFunctionViewer>>(this, &TFunctionViewer::OnRelease);
        source->GetValueChangedEventProvider().AddListenerRef(*m_valueListener);
        source->GetBeginCaptureEventProvider().AddListenerRef(*m_captureListener);
        source->GetEndCaptureEventProvider().AddListenerRef(*m_releaseListener);
        AttachAxes(*source);
        if (AnnounceConnection())
            m_changed.Notify();
    }

    void OnDisplayChanged()
    {
        m_displayChanged.Notify();
        m_changed.Notify();
    }

    const Source* m_source = nullptr;
    std::array<CParamViewerConfig, kAxes> m_configs;

private:
    void Unlisten()
    {
        // A set m_source means that the three commands exist. The pointer is left as it is, so the
        // caller must replace it before another call.
        if (m_source == nullptr)
            return;
        m_source->GetValueChangedEventProvider().RemoveListenerRef(*m_valueListener);
        m_source->GetBeginCaptureEventProvider().RemoveListenerRef(*m_captureListener);
        m_source->GetEndCaptureEventProvider().RemoveListenerRef(*m_releaseListener);
        m_valueListener.reset();
        m_captureListener.reset();
        m_releaseListener.reset();
    }
    void OnCapture() { m_captureEvent.Notify(); }
    void OnRelease() { m_releaseEvent.Notify(); }
    void OnMapping() { OnDisplayChanged(); }
    void OnZoom() { m_zoomChanged.Notify(); }

    mutable Core::CEventProvider m_changed;
    // Mutable because a const getter hands it out as a non-const provider.
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
    mutable Core::CEventProvider m_displayChanged;
    mutable Core::CEventProvider m_zoomChanged;
    std::unique_ptr<Core::ICommand> m_valueListener;
    std::unique_ptr<Core::ICommand> m_captureListener;
    std::unique_ptr<Core::ICommand> m_releaseListener;
    std::vector<std::unique_ptr<Core::ICommand>> m_configListeners;
};

} // namespace Vesk::DataModel::Controls
