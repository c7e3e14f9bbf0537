#pragma once

#include <memory>
#include <vector>

#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/TICaptureObjectWrapper.h"
#include "framework/datamodel/objects/CParamInfo.h"

namespace Vesk::DataModel::Objects {

// What the value parameters of curves and surfaces share: a read-only parameter computed from
// inputs it follows without owning (a function and positions), relaying their value events and
// showing one capture from the first input captured to the last one released. Removing or
// replacing a captured input counts as its release, so no capture stays open. Single thread.
class CCaptureValueParamBase : public virtual TIConstCaptureObjectWrapper<double, IConstParamInfo> {
public:
    CCaptureValueParamBase(const CCaptureValueParamBase&) = delete;
    CCaptureValueParamBase& operator=(const CCaptureValueParamBase&) = delete;

    const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const IConstParamInfo& GetInfo() const override { return m_info; }
    char* GetValueText() const override;
    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_valueEvent; }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_captureEvent; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_releaseEvent; }
    bool IsCapturing() const override;

protected:
    explicit CCaptureValueParamBase(std::size_t inputs);
    ~CCaptureValueParamBase() override;

    // Moves input slot to source (null: removes it). With info, the source's value-axis record is
    // followed and copied into the own record.
    void SetInput(std::size_t slot, const Core::IConstCapture* source, Core::IValueChangedEventProvider* values,
                  const IConstObjectInfo* info);
    // Removes every input; notify false keeps even the releases quiet (destruction).
    void RemoveInputs(bool notify);
    virtual void CopyAxisInfo() = 0;

    CParamInfo m_info;

private:
    class CCaptureCommand;
    struct CInput {
        const Core::IConstCapture* capture = nullptr;
        Core::IValueChangedEventProvider* values = nullptr;
        const IConstObjectInfo* info = nullptr;
        bool captured = false;
        std::unique_ptr<Core::ICommand> captureListener;
        std::unique_ptr<Core::ICommand> releaseListener;
    };
    void Detach(CInput& input, bool notify);
    void OnCapture(std::size_t slot);
    void OnRelease(std::size_t slot, bool notify = true);
    void OnValueChanged() { m_valueEvent.Notify(); }

    mutable Core::CEventProvider m_valueEvent;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
    Core::TCommand<CCaptureValueParamBase> m_valueListener;
    Core::TCommand<CCaptureValueParamBase> m_infoListener;
    std::vector<CInput> m_inputs;
};

} // namespace Vesk::DataModel::Objects
