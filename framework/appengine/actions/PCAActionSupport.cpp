#include "framework/appengine/actions/PCAActionSupport.h"

namespace Vesk::AppEngine::ModelActions {

double PositionOf(const DataModel::IConstCaptureParam& param, double value)
{
    const DataModel::Objects::IParamPositionMapper* mapper = param.GetInfo().GetPositionMapper();
    return mapper != nullptr ? mapper->ValueToPosition(value) : value;
}

double ValueAt(const DataModel::IConstCaptureParam& param, double position)
{
    const DataModel::Objects::IParamPositionMapper* mapper = param.GetInfo().GetPositionMapper();
    return mapper != nullptr ? mapper->PositionToValue(position) : position;
}

} // namespace Vesk::AppEngine::ModelActions
