#include "framework/datamodel/objects/CConstantToCaptureParamAdapter.h"

#include "framework/datamodel/ValueText.h"
#include "framework/math/CConstant.h"

namespace Vesk::DataModel::Objects {

CConstantToCaptureParamAdapter::CConstantToCaptureParamAdapter(const Math::IConstant* constant, bool owned)
{
    if (constant != nullptr)
        m_constant.Set(constant, owned);
    else
        m_constant.Set(new Math::CConstant(0.0), true);
}

CConstantToCaptureParamAdapter::~CConstantToCaptureParamAdapter() = default;

double CConstantToCaptureParamAdapter::GetValue() const
{
    return m_constant.Get()->GetValue();
}

char* CConstantToCaptureParamAdapter::GetValueText() const
{
    return FormatValueWithUnit(m_info, GetValue());
}

} // namespace Vesk::DataModel::Objects
