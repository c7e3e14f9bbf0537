#include "framework/datamodel/objects/CMTLentInfoParam.h"

#include "framework/datamodel/objects/CCaptureParam.h"

namespace Vesk::DataModel::Objects {

bool CMTLentInfoParam::DoSetValue(double value)
{
    return m_value.Set(ClampToRange(value, m_info.GetMin(), m_info.GetMax()));
}

} // namespace Vesk::DataModel::Objects
