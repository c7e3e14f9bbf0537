#pragma once
// Registering an exposed parameter whose record also takes the range attributes of its property:
// the metadata attributes named by the property and ".", then ".max", ".min" and ".default"
// (absent ones keep the record's values). The layout and font properties use it; the plain
// registration is WidgetPropertyExposure's. Main thread.
#include "framework/appengine/ui/WidgetPropertyExposure.h"

namespace Vesk::AppEngine {

// Fills the wrapper's record from info with current as the default, reads the property's
// metadata and range attributes and hands the wrapper to the skin model (owned).
template <class Wrapper>
bool RegisterRangedParam(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes,
                         std::unique_ptr<Wrapper> wrapper, const std::string& name, const char* property,
                         const SExposedParamInfo& info, double current)
{
    DataModel::Objects::CParamInfo& record = wrapper->GetInfoRecord();
    record.CopyFrom(DataModel::Objects::CParamInfo(info.valueType, info.displayName != nullptr ? info.displayName : name.c_str(),
                                                   nullptr, nullptr, info.valueToText, info.min, info.max, current));
    const bool read = CModelAttributeGroups(factory).ReadSubParamInfoAttributes(record, attributes, property);
    bool added = false;
    if constexpr (std::is_base_of_v<ICaptureParam, Wrapper>)
        added = factory.GetSkinModel().AddParam(name.c_str(), wrapper.release(), &factory.GetRequiredSet(), 1);
    else
        added = factory.GetSkinModel().AddConstParam(name.c_str(), wrapper.release(), &factory.GetRequiredSet(), 1);
    return read && added;
}

} // namespace Vesk::AppEngine
