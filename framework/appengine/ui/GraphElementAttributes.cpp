/*
 * Translates pen style names into numbers and publishes a curve viewer's orientation as a
 * two-valued skin property.
 */
#include "framework/appengine/ui/GraphElementAttributes.h"

#include <cstring>

namespace Vesk::AppEngine::GraphElements {

int ReadPenStyle(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    static constexpr const char* kStyles[] = {"dash", "dot", "dash_dot", "dash_dot_dot"};
    const char* value = attributes.GetValue(name);
    if (value == nullptr)
        return 0;
    for (int i = 0; i < 4; ++i) {
        // The array order defines the numbers, shifted by one because 0 means solid: "dot" at
        // index 1 returns 2.
        if (std::strcmp(value, kStyles[i]) == 0)
            return i + 1;
    }
    return 0;
}

bool ExposeOrientation(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes,
                       DataModel::Controls::CCurveViewer& viewer, const char* prefix)
{
    using namespace DataModel::Objects;
    // The prefix is joined without a separator, so it must bring its own, and it must not be null.
    const std::string property = std::string(prefix) + "orientation";
    return ExposeWidgetParam<DataModel::Controls::CCurveViewer, bool>(
        factory, attributes, property.c_str(), viewer, &DataModel::Controls::CCurveViewer::IsVertical,
        &DataModel::Controls::CCurveViewer::SetVertical, &viewer.GetDisplayChangedEvent(),
        {kParamBoolean, 0.0, 1.0, new CEnumToText("horizontal;vertical")});
}

} // namespace Vesk::AppEngine::GraphElements
