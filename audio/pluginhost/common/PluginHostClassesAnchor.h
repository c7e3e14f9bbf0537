#pragma once

// The plug-in hosting's property-value classes register with the class registry from static
// initialisers in their own units. So that the linker keeps those units in every program that
// sees one of these headers (a preset holding such a value must be readable), each header
// refers to this anchor, whose unit refers to every registering unit.

namespace Vesk::Audio::PluginHost::Detail {
extern const char g_pluginHostClassesAnchor;
} // namespace Vesk::Audio::PluginHost::Detail

namespace {
[[gnu::used]] const char* const s_pluginHostClassesAnchorReference = &Vesk::Audio::PluginHost::Detail::g_pluginHostClassesAnchor;
} // namespace
