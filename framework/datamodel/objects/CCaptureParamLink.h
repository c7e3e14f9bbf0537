#pragma once

#include "framework/core/core/TOwnership.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/IReverse.h"
#include "framework/datamodel/TCaptureObjectLink.h"
#include "framework/math/IFunction.h"

namespace Vesk::DataModel::Objects {

// The parameter link: maps the source's value onto the target, through the two records'
// positions (normalised) or by value, through a function or response curve, reversed or not,
// absolutely or by differences. Setters write the target at once (also while disabled or
// paused) unless trigger on modify is set.
class CCaptureParamLink : public TCaptureObjectLink<IConstCaptureParam, ICaptureParam>, public virtual IReverse {
public:
    CCaptureParamLink(IConstCaptureParam* source = nullptr, ICaptureParam* target = nullptr);
    ~CCaptureParamLink() override;

    void Update() override;
    void OnEnabled() override;
    void OnTargetDisconnecting() override;
    void OnTargetConnected() override;

    void SetReverse(bool reverse) override;
    bool IsReverse() override { return m_reverse; }
    Core::IEventProvider& GetReverseChangedEvent() override { return m_reverseEvent; }

    // An owned function is deleted when replaced or when the link goes.
    void SetFunction(const Math::IFunction* function, bool owned);
    // The position-to-value function of a response kind (6 is linear), not owned.
    void SetResponseCurve(int kind);
    void SetNormalized(bool normalized);
    void SetDiffMode(bool diffMode);
    bool IsDiffMode() const { return m_diffMode; }
    void OnTargetInfoChanged();

    double MapValue(double x) const;

private:
    void UpdateUnlessTriggered();

    Core::TOwnership<const Math::IFunction> m_function;
    bool m_reverse = false;
    Core::CEventProvider m_reverseEvent;
    bool m_normalized = false;
    bool m_diffMode = false;
    double m_lastSourceValue = 0.0;
    Core::TCommand<CCaptureParamLink> m_targetInfoListener;
};

} // namespace Vesk::DataModel::Objects
