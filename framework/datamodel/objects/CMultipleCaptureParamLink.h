#pragma once

#include "framework/core/core/TOwnership.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/IReverse.h"
#include "framework/datamodel/TMultipleCaptureObjectLink.h"
#include "framework/datamodel/objects/MuxFunctions.h"
#include "framework/math/IFunction.h"

namespace Vesk::DataModel::Objects {

// Combines its source parameters with an aggregation function, maps the result through a
// function or response curve (normalised or not, reversed or not) and writes it into its
// targets, only while the triggering value lies inside the optional window.
class CMultipleCaptureParamLink : public TMultipleCaptureObjectLink<IConstCaptureParam, ICaptureParam>, public virtual IReverse {
public:
    CMultipleCaptureParamLink();
    ~CMultipleCaptureParamLink() override;

    void Update(IConstCaptureParam* changed) override;
    void SetReverse(bool reverse) override;
    bool IsReverse() override { return m_reverse; }
    Core::IEventProvider& GetReverseChangedEvent() override { return m_reverseEvent; }

    void SetMuxFunction(MuxFunction function);
    // Writes the targets at once, also while disabled, unless trigger on modify is set.
    void SetFunction(const Math::IFunction* function, bool owned);
    void SetResponseCurve(int kind);
    void SetNormalized(bool normalized);
    void SetTriggerMinimum(double minimum) { m_triggerMinimum = minimum; }
    void SetTriggerMaximum(double maximum) { m_triggerMaximum = maximum; }
    void SetHasTriggerMinimum(bool has) { m_hasTriggerMinimum = has; }
    void SetHasTriggerMaximum(bool has) { m_hasTriggerMaximum = has; }

    double Aggregate(bool apply) const;

private:
    double TriggerValue(const IConstCaptureParam& param) const;
    bool OutsideWindow(double value) const;

    Core::TOwnership<const Math::IFunction> m_function;
    bool m_reverse = false;
    MuxFunction m_mux = &MuxMax;
    Core::CEventProvider m_reverseEvent;
    bool m_normalized = false;
    double m_triggerMinimum = 0.0;
    double m_triggerMaximum = 0.0;
    bool m_hasTriggerMinimum = false;
    bool m_hasTriggerMaximum = false;
};

} // namespace Vesk::DataModel::Objects
