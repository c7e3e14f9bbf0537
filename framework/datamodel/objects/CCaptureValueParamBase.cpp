/*
 * Keeps a fixed set of input slots and merges their captures into one state, so overlapping
 * captures give viewers one begin and one release. SetInput wires a source's value, capture and
 * record events to this object, and Detach undoes that wiring. Derived classes fill in the record
 * through CopyAxisInfo.
 */
#include "framework/datamodel/objects/CCaptureValueParamBase.h"

#include "framework/datamodel/ValueText.h"

namespace Vesk::DataModel::Objects {

// Carries the slot number along with the event, so one pair of handlers can serve all inputs.
class CCaptureValueParamBase::CCaptureCommand : public Core::ICommand {
public:
    CCaptureCommand(CCaptureValueParamBase& owner, std::size_t slot, bool capture)
        : m_owner(owner), m_slot(slot), m_capture(capture)
    {
    }
    void Execute() override
    {
        if (m_capture)
            m_owner.OnCapture(m_slot);
        else
            m_owner.OnRelease(m_slot);
    }

private:
    CCaptureValueParamBase& m_owner;
    std::size_t m_slot;
    bool m_capture;
};

CCaptureValueParamBase::CCaptureValueParamBase(std::size_t inputs)
    : m_info(kParamContinuous), m_valueListener(this, &CCaptureValueParamBase::OnValueChanged),
      m_infoListener(this, &CCaptureValueParamBase::CopyAxisInfo), m_inputs(inputs)
{
}

CCaptureValueParamBase::~CCaptureValueParamBase()
{
    // With false, a capture still held ends without telling viewers, who could otherwise call into
    // a partly destroyed object.
    RemoveInputs(false);
}

char* CCaptureValueParamBase::GetValueText() const
{
    return FormatValueWithUnit(m_info, GetValue());
}

bool CCaptureValueParamBase::IsCapturing() const
{
    for (const CInput& input : m_inputs) {
        if (input.captured)
            return true;
    }
    return false;
}

void CCaptureValueParamBase::Detach(CInput& input, bool notify)
{
    // An empty slot stops here, so when a derived destructor has already removed the inputs, the
    // base destructor's pass does nothing.
    if (input.capture == nullptr)
        return;
    input.values->GetValueChangedEventProvider().RemoveListenerRef(m_valueListener);
    input.capture->GetBeginCaptureEventProvider().RemoveListenerRef(*input.captureListener);
    input.capture->GetEndCaptureEventProvider().RemoveListenerRef(*input.releaseListener);
    if (input.info != nullptr)
        input.info->GetEventProvider().RemoveListenerRef(m_infoListener);
    input.captureListener.reset();
    input.releaseListener.reset();
    input.capture = nullptr;
    input.values = nullptr;
    input.info = nullptr;
    // The slot number is the element's offset in m_inputs, so the third input gives 2. The input
    // is already emptied when viewers hear of the release.
    if (input.captured)
        OnRelease(static_cast<std::size_t>(&input - m_inputs.data()), notify);
}

void CCaptureValueParamBase::SetInput(std::size_t slot, const Core::IConstCapture* source,
                                      Core::IValueChangedEventProvider* values, const IConstObjectInfo* info)
{
    CInput& input = m_inputs[slot];
    // Detaching first means that a null source simply empties the slot, and that replacing a
    // captured source can announce a release.
    Detach(input, true);
    if (source == nullptr)
        return;
    input.capture = source;
    input.values = values;
    input.info = info;
    if (info != nullptr)
        CopyAxisInfo();
    values->GetValueChangedEventProvider().AddListenerRef(m_valueListener);
    input.captureListener = std::make_unique<CCaptureCommand>(*this, slot, true);
    input.releaseListener = std::make_unique<CCaptureCommand>(*this, slot, false);
    source->GetBeginCaptureEventProvider().AddListenerRef(*input.captureListener);
    source->GetEndCaptureEventProvider().AddListenerRef(*input.releaseListener);
    if (info != nullptr)
        info->GetEventProvider().AddListenerRef(m_infoListener);
}

void CCaptureValueParamBase::RemoveInputs(bool notify)
{
    for (CInput& input : m_inputs)
        Detach(input, notify);
}

void CCaptureValueParamBase::OnCapture(std::size_t slot)
{
    const bool was = IsCapturing();
    m_inputs[slot].captured = true;
    if (!was)
        m_captureEvent.Notify();
}

void CCaptureValueParamBase::OnRelease(std::size_t slot, bool notify)
{
    const bool was = IsCapturing();
    m_inputs[slot].captured = false;
    // With slots 1 and 2 held, releasing 1 stays silent because 2 still captures; releasing 2 then
    // notifies.
    if (was && !IsCapturing() && notify)
        m_releaseEvent.Notify();
}

} // namespace Vesk::DataModel::Objects
