#include "framework/appengine/model/CModelDynamicObjectFactory.h"

#include "framework/appengine/model/ModelObjectBuilders.h"

namespace Vesk::AppEngine {

Runtime::CDynamicObject* CModelDynamicObjectFactory::CreateConstParamObject(DataModel::IConstCaptureParam* param,
                                                                            std::int32_t owned,
                                                                            std::uint32_t furtherMembers) const
{
    return BuildConstParamObject(param, owned, furtherMembers);
}

} // namespace Vesk::AppEngine
