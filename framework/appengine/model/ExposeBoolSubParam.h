#pragma once
// A boolean switch of an object published as a sub-param: the object's identifier ("id"), a dot
// and a suffix (a link's "mode", a history's "paused"). Main thread (the thread that drives the
// parser).

#include <memory>
#include <string>

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/datamodel/DefaultGetValueConverter.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamInfo.h"

namespace Vesk::AppEngine {

// The sub-param over getter and setter of object: boolean, 0 to 1, named with its identifier,
// valueTexts ("normal;diff") as its texts, the object's current state as its default, and the
// metadata attributes read with the prefix suffix + "."; registered with the skin model's AddParam
// (the required set as filter, owned). Answers the metadata and registration results combined.
// Called with a non-empty "id".
template <class Object, class Getter, class Setter>
bool ExposeBoolSubParam(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes, Object& object,
                        Getter getter, Setter setter, const char* suffix, const char* valueTexts)
{
    using namespace DataModel::Objects;
    using CWrapper = DataModel::TCaptureValueWrapper<Object, IConstParamInfo, CParamInfo, bool, bool,
                                                     DataModel::DefaultGetValueConverter<bool, double, bool>>;
    const std::string id = std::string(attributes.GetValue("id")) + "." + suffix;
    auto wrapper = std::make_unique<CWrapper>(&object, getter, setter, nullptr, nullptr);
    const double current = (object.*getter)() ? 1.0 : 0.0;
    wrapper->GetInfoRecord().CopyFrom(
        CParamInfo(kParamBoolean, id.c_str(), nullptr, nullptr, new CEnumToText(valueTexts, 0, false), 0.0, 1.0, current));
    const bool metadata = CModelAttributeGroups(factory).ReadSubObjectMetadata(wrapper->GetInfoRecord(), attributes, suffix);
    const bool registered = factory.GetSkinModel().AddParam(id.c_str(), wrapper.release(), &factory.GetRequiredSet(), 1);
    return metadata && registered;
}

} // namespace Vesk::AppEngine
