#include "framework/datamodel/objects/CMultipleCaptureParamLink.h"

#include <deque>

#include "framework/core/containers/TStdConstIterator.h"
#include "framework/core/core/TValue.h"
#include "framework/datamodel/objects/ParamMapping.h"
#include "framework/datamodel/objects/ResponseFunctions.h"

namespace Vesk::DataModel::Objects {

namespace {

using CItem = TMultipleCaptureObjectLink<IConstCaptureParam, ICaptureParam>::CItem;
using CNumber = Core::TValue<double, Core::CEventProvider, Core::DefaultEqualFunctor<double>>;

struct CItemToValue {
    const Core::TIConstValue<double>& operator()(const CItem& item) const { return *item.source; }
};
struct CNumberToValue {
    const Core::TIConstValue<double>& operator()(const CNumber& number) const { return number; }
};

} // namespace

CMultipleCaptureParamLink::CMultipleCaptureParamLink() : m_function(&IdentityFunction(), false) {}

CMultipleCaptureParamLink::~CMultipleCaptureParamLink() = default;

double CMultipleCaptureParamLink::TriggerValue(const IConstCaptureParam& param) const
{
    const double value = param.GetValue();
    return m_normalized ? param.GetInfo().GetPositionMapper()->ValueToPosition(value) : value;
}

bool CMultipleCaptureParamLink::OutsideWindow(double value) const
{
    return (m_hasTriggerMinimum && value < m_triggerMinimum) || (m_hasTriggerMaximum && value > m_triggerMaximum);
}

double CMultipleCaptureParamLink::Aggregate(bool apply) const
{
    double result = 0.0;
    if (m_normalized) {
        std::deque<CNumber> positions;
        for (const CItem& item : m_sources)
            positions.emplace_back().SetValueQuietly(TriggerValue(*item.source));
        Containers::TStdConstIterator<Core::TIConstValue<double>, std::deque<CNumber>, CNumberToValue> values(positions);
        result = m_mux(values);
    } else {
        Containers::TStdConstIterator<Core::TIConstValue<double>, std::list<CItem>, CItemToValue> values(m_sources);
        result = m_mux(values);
    }
    if (apply)
        result = m_function.Get()->Evaluate(result);
    if (m_normalized)
        result = LimitToRange(result, 0.0, 1.0);
    if (apply && m_reverse)
        result = 1.0 - result;
    return result;
}

void CMultipleCaptureParamLink::Update(IConstCaptureParam* changed)
{
    double trigger = 0.0;
    if (changed != nullptr) {
        trigger = TriggerValue(*changed);
    } else {
        if (m_sources.empty())
            return;
        trigger = Aggregate(false);
    }
    // NaN passes the window.
    if ((m_hasTriggerMinimum && m_triggerMinimum > trigger) || (m_hasTriggerMaximum && trigger > m_triggerMaximum))
        return;
    if (m_sources.empty() || m_mux == nullptr)
        return;
    const double out = Aggregate(true);
    const bool windowed = m_hasTriggerMinimum || m_hasTriggerMaximum;
    for (ICaptureParam* target : m_targets) {
        if (changed != nullptr) {
            if (IsSame(target, changed))
                continue;
        } else if (windowed) {
            bool isSource = false;
            for (const CItem& item : m_sources)
                isSource = isSource || IsSame(target, item.source);
            if (isSource && !OutsideWindow(TriggerValue(*target)))
                continue;
        }
        target->SetValue(m_normalized ? target->GetInfo().GetPositionMapper()->PositionToValue(out) : out);
    }
}

void CMultipleCaptureParamLink::SetReverse(bool reverse)
{
    if (reverse == m_reverse)
        return;
    m_reverse = reverse;
    if (UpdatesFromSetters())
        Update(nullptr);
    m_reverseEvent.Notify();
}

void CMultipleCaptureParamLink::SetMuxFunction(MuxFunction function)
{
    m_mux = function;
    if (UpdatesFromSetters())
        Update(nullptr);
}

void CMultipleCaptureParamLink::SetFunction(const Math::IFunction* function, bool owned)
{
    m_function.Set(function != nullptr ? function : &IdentityFunction(), function != nullptr && owned);
    if (!m_triggerOnModify)
        Update(nullptr);
}

void CMultipleCaptureParamLink::SetResponseCurve(int kind)
{
    const Math::IFunction* forward = nullptr;
    const Math::IFunction* inverse = nullptr;
    GetResponseFunctions(kind, forward, inverse);
    m_function.Set(forward, false);
    if (UpdatesFromSetters())
        Update(nullptr);
}

void CMultipleCaptureParamLink::SetNormalized(bool normalized)
{
    if (normalized == m_normalized)
        return;
    m_normalized = normalized;
    if (UpdatesFromSetters())
        Update(nullptr);
}

} // namespace Vesk::DataModel::Objects
