#include "audio/pluginhost/common/PluginHostClassesAnchor.h"

#include "audio/pluginhost/au/CAUPluginPropertyValue.h"
#include "audio/pluginhost/common/CParamsMappingTable.h"
#include "audio/pluginhost/vst3/CVST3PluginPropertyValue.h"

namespace Vesk::Audio::PluginHost::Detail {

// Refers to the registration flag of every registering unit, so that the linker keeps them.
extern const char g_pluginHostClassesAnchor = 0;

namespace {
[[gnu::used]] const bool* const s_registrations[] = {
    &CParamsMappingTable::Registered,
    &AUHost::CAUPluginPropertyValue::Registered,
    &VST3Host::CVST3PluginPropertyValue::Registered,
};
} // namespace

} // namespace Vesk::Audio::PluginHost::Detail
