#include "framework/datamodel/objects/DataModelClassesAnchor.h"

#include "framework/datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "framework/datamodel/objects/GenericPropertyValueWrapper.h"

namespace Vesk::DataModel::Objects::Detail {

// Refers to the registration flag of every registering unit, so that the linker keeps those units
// (and runs their static initialisers) whenever anything refers to this anchor.
extern const char g_dataModelClassesAnchor = 0;

namespace {
[[gnu::used]] const bool* const s_registrations[] = {
    &CEmptyDynamicPropertyValue::Registered,
    &CFunctionPropertyValue::Registered,
    &CBinaryFunctionPropertyValue::Registered,
};
} // namespace

} // namespace Vesk::DataModel::Objects::Detail
