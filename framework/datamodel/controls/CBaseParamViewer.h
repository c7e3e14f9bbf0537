#pragma once

#include "framework/core/core/CCapture.h"
#include "framework/core/core/IUpdate.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/controls/CParamViewerConfig.h"
#include "framework/datamodel/controls/IParamViewer.h"

namespace Vesk::DataModel::Controls {

// Follows a read-only parameter (not owned): caches the clamped position of its value, fires
// position-changed when that position moves, and mirrors the object's capture state. The owner
// calls Disconnect before the object goes. GUI thread only.
class CBaseParamViewer : public virtual IParamViewer, public virtual Core::IUpdate, public virtual CParamViewerConfig {
public:
    CBaseParamViewer();
    CBaseParamViewer(const CBaseParamViewer&) = delete;
    CBaseParamViewer& operator=(const CBaseParamViewer&) = delete;
    ~CBaseParamViewer() override;

    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_captureEvent; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_releaseEvent; }
    bool IsCapturing() const override { return m_captured; }
    const IConstCaptureParam* GetCaptureObject() const override { return m_object; }
    double GetPosition() const override { return m_position; }
    const Core::IConstCapture& GetParamCapture() const override { return m_paramCapture; }
    bool IsValueOutOfRange() const override;
    bool IsValueInView() const override;
    Core::IEventProvider& GetPositionChangedEvent() override { return m_positionChanged; }

    virtual void UpdatePosition();
    void Update() override { UpdatePosition(); }
    void Disconnect() override;

protected:
    // Moves the listeners to object (null: only detaches the record); the position is recomputed.
    void ConnectObject(const IConstCaptureParam* object);

    double m_position = 0.0;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
    bool m_captured = false;
    Core::CCapture m_paramCapture;
    const IConstCaptureParam* m_object = nullptr;
    Core::CEventProvider m_positionChanged;

private:
    Core::TCommand<Core::IUpdate> m_valueListener;
    Core::TCommand<Core::CCapture> m_captureListener;
    Core::TCommand<Core::CCapture> m_releaseListener;
    Core::TCommand<CBaseParamViewer> m_mappingListener;
};

} // namespace Vesk::DataModel::Controls
