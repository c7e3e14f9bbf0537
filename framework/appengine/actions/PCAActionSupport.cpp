#include "framework/appengine/actions/PCAActionSupport.h"

#include <memory>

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

const CPCADataPropertyValue* PCAValueOf(const DataModel::IConstCaptureCustomProperty& property)
{
    return static_cast<const CPCADataPropertyValue*>(property.GetValue().QueryInterfaceConst(CPCADataPropertyValue::ClassId));
}

bool IsLocked(const DataModel::IConstCaptureParam& param)
{
    const Runtime::IClonableNamedObjectsFactory* metadata = param.GetInfo().GetFactory();
    if (metadata == nullptr)
        return false;
    const std::unique_ptr<DataModel::IConstCaptureParam> locked(static_cast<DataModel::IConstCaptureParam*>(
        metadata->CreateNamedObject("locked", Runtime::TTypeInfo<DataModel::IConstCaptureParam>::Id(), nullptr)));
    return locked != nullptr && locked->GetValue() != 0.0;
}

} // namespace Vesk::AppEngine::ModelActions
