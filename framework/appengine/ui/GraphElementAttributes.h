#pragma once
// What the graph elements (rulers, colour scales, grids, curve graphs and colour maps) share when
// they read their attributes and publish their properties: pen styles, the extra-pixels,
// orientation and ranged integer exposures. Main thread (the thread that builds the skin).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/appengine/ui/WidgetPropertyExposure.h"
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/datamodel/controls/CCurveViewer.h"
#include "framework/datamodel/objects/CEnumToText.h"

namespace Vesk::AppEngine::GraphElements {

// "dash" 1, "dot" 2, "dash_dot" 3, "dash_dot_dot" 4; absent or anything else 0 (solid).
[[nodiscard]] int ReadPenStyle(const Containers::IConstNamedAttributes& attributes, const char* name);

// "<id>.x_extra_pixels" and "<id>.y_extra_pixels" of a graph drawer, read-only, notified by its
// extra-pixels event.
template <class Drawer>
bool ExposeExtraPixels(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes, Drawer& drawer)
{
    using namespace DataModel::Objects;
    bool result = ExposeWidgetConstParam(factory, attributes, "x_extra_pixels", drawer, &Drawer::GetXExtraPixels,
                                         &drawer.GetExtraPixelsEvent(), {kParamInteger, 0.0, 2147483647.0});
    result = ExposeWidgetConstParam(factory, attributes, "y_extra_pixels", drawer, &Drawer::GetYExtraPixels,
                                    &drawer.GetExtraPixelsEvent(), {kParamInteger, 0.0, 2147483647.0}) &&
             result;
    return result;
}

// "<id>.<prefix>orientation": the curve viewer's orientation, "horizontal;vertical".
[[nodiscard]] bool ExposeOrientation(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes,
                                     DataModel::Controls::CCurveViewer& viewer, const char* prefix);

// A read-write integer property whose range (0 .. the largest int32 unless the attributes
// "<property>.min", ".max" narrow it) is widened to hold the value the element set, so that the
// property can always give back what the markup asked for.
template <class Object>
bool ExposeRangedInteger(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes, const char* property,
                         Object& object, std::int32_t (Object::*getter)() const, void (Object::*setter)(std::int32_t),
                         Core::IEventProvider* provider)
{
    using namespace DataModel::Objects;
    const std::string name = RequestedPropertyName(factory, attributes, property);
    if (name.empty())
        return true;
    auto wrapper = MakeWidgetParamWrapper(object, getter, setter, provider);
    const double current = (object.*getter)();
    CParamInfo& record = wrapper->GetInfoRecord();
    record.CopyFrom(CParamInfo(kParamInteger, name.c_str(), nullptr, nullptr, nullptr, 0.0, 2147483647.0, current));
    const bool read = CModelAttributeGroups(factory).ReadSubParamInfoAttributes(record, attributes, property);
    record.SetMin(std::min(record.GetMin(), current));
    record.SetMax(std::max(record.GetMax(), current));
    const bool added = factory.GetSkinModel().AddParam(name.c_str(), wrapper.release(), &factory.GetRequiredSet(), 1);
    return read && added;
}

} // namespace Vesk::AppEngine::GraphElements
