#include "framework/datamodel/objects/CMultipleCaptureCurveLink.h"

#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TFunctionsOperation.h"

namespace Vesk::DataModel::Objects {

CMultipleCaptureCurveLink::CMultipleCaptureCurveLink()
    : m_operation(new Math::TFunctionsOperation<&Math::FunctionsLibrary::Sum>(0, 1))
{
}

CMultipleCaptureCurveLink::~CMultipleCaptureCurveLink() = default;

void CMultipleCaptureCurveLink::Update(IConstCaptureCurve* changed)
{
    m_operation->SetCount(static_cast<int>(m_sources.size()));
    int index = 0;
    for (const CItem& item : m_sources)
        m_operation->SetAt(index++, item.source->GetValue().Clone());
    for (ICaptureCurve* target : m_targets)
        if (!IsSame(target, changed))
            target->SetValue(*m_operation);
    m_operation->SetCount(0);
}

void CMultipleCaptureCurveLink::SetOperation(const COperation& operation)
{
    // A clone owns its functions.
    auto* clone = dynamic_cast<COperation*>(operation.Clone());
    if (clone == nullptr)
        return;
    clone->SetCount(0);
    m_operation.reset(clone);
    if (UpdatesFromSetters())
        Update(nullptr);
}

} // namespace Vesk::DataModel::Objects
