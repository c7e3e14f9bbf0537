#pragma once

#include <memory>

#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/TMultipleCaptureObjectLink.h"
#include "framework/math/TNFunctionsAggregate.h"

namespace Vesk::DataModel::Objects {

// Combines its source curves with an operation over functions (sum unless set otherwise) and
// gives the result to its targets; every change clones every source function.
class CMultipleCaptureCurveLink : public TMultipleCaptureObjectLink<IConstCaptureCurve, ICaptureCurve> {
public:
    using COperation = Math::TNFunctionsAggregate<Math::IFunction>;

    CMultipleCaptureCurveLink();
    ~CMultipleCaptureCurveLink() override;

    void Update(IConstCaptureCurve* changed) override;
    // Keeps a clone of operation (emptied, owning its functions).
    void SetOperation(const COperation& operation);

private:
    std::unique_ptr<COperation> m_operation;
};

} // namespace Vesk::DataModel::Objects
