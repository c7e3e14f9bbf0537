#pragma once
// Publishing one property of a widget as a model parameter named "<id>.<property>": created only
// when the element has an "id" and the skin's requests name the object, with an information
// record whose default is the widget's current value, optionally the metadata attributes named by
// the property and ".", and handed to the skin model (owned). Main thread (the thread that builds
// the skin).

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/datamodel/DefaultGetValueConverter.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/TConstCaptureValueWrapper.h"
#include "framework/datamodel/objects/CParamInfo.h"

namespace Vesk::AppEngine {

// What the information record of an exposed parameter holds; valueToText (owned by the record)
// may be null for the value type's default text.
struct SExposedParamInfo {
    std::uint32_t valueType;
    double min;
    double max;
    DataModel::Objects::IParamValueToText* valueToText = nullptr;
    // The display name; null names the record after the whole object name.
    const char* displayName = nullptr;
};

// info with its range widened to hold value, so that the property can always give back what the
// markup set (an offset beyond 1, a positions count of -1, a ratio above 1).
[[nodiscard]] inline SExposedParamInfo HoldingValue(SExposedParamInfo info, double value)
{
    info.min = std::min(info.min, value);
    info.max = std::max(info.max, value);
    return info;
}

// The model parameter over getter and setter of object, read and written as a double, notified by
// provider; a null capture makes the wrapper keep its own.
template <class Object, class T>
using TWidgetParamWrapper =
    DataModel::TCaptureValueWrapper<Object, DataModel::Objects::IConstParamInfo, DataModel::Objects::CParamInfo, T, T,
                                    DataModel::DefaultGetValueConverter<T, double, T>>;

template <class Object, class T>
[[nodiscard]] std::unique_ptr<TWidgetParamWrapper<Object, T>>
MakeWidgetParamWrapper(Object& object, T (Object::*getter)() const, void (Object::*setter)(T), Core::IEventProvider* provider,
                       Core::ICapture* capture = nullptr)
{
    return std::make_unique<TWidgetParamWrapper<Object, T>>(&object, getter, setter, provider, capture);
}

// "<id>.<property>", or empty when the element has no id or the name is not requested.
[[nodiscard]] inline std::string RequestedPropertyName(CSkinModelFactory& factory,
                                                       const Containers::IConstNamedAttributes& attributes, const char* property)
{
    // Without requests (most skins) no name is wanted, and the id need not be looked for.
    if (factory.GetRequiredSet().IsEmpty())
        return {};
    const char* id = attributes.GetValue("id");
    if (id == nullptr || *id == '\0')
        return {};
    // Most names are asked for and not wanted: they are formed without allocating when they fit.
    const std::size_t idLength = std::strlen(id);
    const std::size_t propertyLength = std::strlen(property);
    char buffer[160];
    if (idLength + propertyLength + 2 > sizeof(buffer)) {
        std::string name = std::string(id) + "." + property;
        return factory.GetRequiredSet().Contains(name.c_str()) ? name : std::string();
    }
    std::memcpy(buffer, id, idLength);
    buffer[idLength] = '.';
    std::memcpy(buffer + idLength + 1, property, propertyLength + 1);
    return factory.GetRequiredSet().Contains(buffer) ? std::string(buffer) : std::string();
}

// Fills the wrapper's record, reads the metadata attributes when asked and registers the wrapper.
template <class Wrapper>
bool RegisterExposedParam(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes,
                          std::unique_ptr<Wrapper> wrapper, const std::string& name, const char* property,
                          const SExposedParamInfo& info, double current, bool metadata)
{
    DataModel::Objects::CParamInfo& record = wrapper->GetInfoRecord();
    record.CopyFrom(DataModel::Objects::CParamInfo(info.valueType, info.displayName != nullptr ? info.displayName : name.c_str(),
                                                   nullptr, nullptr, info.valueToText, info.min, info.max, current));
    const bool read = !metadata || CModelAttributeGroups(factory).ReadSubObjectMetadata(record, attributes, property);
    bool added = false;
    if constexpr (std::is_base_of_v<ICaptureParam, Wrapper>)
        added = factory.GetSkinModel().AddParam(name.c_str(), wrapper.release(), &factory.GetRequiredSet(), 1);
    else
        added = factory.GetSkinModel().AddConstParam(name.c_str(), wrapper.release(), &factory.GetRequiredSet(), 1);
    return read && added;
}

// A read-write property over getter and setter of object; provider and capture may be null (the
// wrapper then keeps its own).
template <class Object, class T>
bool ExposeWidgetParam(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes, const char* property,
                       Object& object, T (Object::*getter)() const, void (Object::*setter)(T), Core::IEventProvider* provider,
                       const SExposedParamInfo& info, bool metadata = true)
{
    const std::string name = RequestedPropertyName(factory, attributes, property);
    if (name.empty()) {
        delete info.valueToText;
        return true;
    }
    return RegisterExposedParam(factory, attributes, MakeWidgetParamWrapper(object, getter, setter, provider), name, property,
                                info, static_cast<double>((object.*getter)()), metadata);
}

// A read-only property over getter of object.
template <class Object, class T>
bool ExposeWidgetConstParam(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes, const char* property,
                            Object& object, T (Object::*getter)() const, Core::IEventProvider* provider,
                            const SExposedParamInfo& info, bool metadata = true)
{
    const std::string name = RequestedPropertyName(factory, attributes, property);
    if (name.empty()) {
        delete info.valueToText;
        return true;
    }
    using CWrapper =
        DataModel::TConstCaptureValueWrapper<Object, DataModel::Objects::IConstParamInfo, DataModel::Objects::CParamInfo, T,
                                             DataModel::DefaultGetValueConverter<T, double, T>>;
    auto wrapper = std::make_unique<CWrapper>(&object, getter, provider, nullptr);
    return RegisterExposedParam(factory, attributes, std::move(wrapper), name, property, info,
                                static_cast<double>((object.*getter)()), metadata);
}

} // namespace Vesk::AppEngine
