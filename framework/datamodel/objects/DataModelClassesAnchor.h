#pragma once

// The property-value classes register with the class registry from static initialisers in their
// own units. A unit of a static library that nothing refers to is left out of the program, and its
// classes would silently be missing (a preset holding such a value could not be read), so every
// unit that sees IDynamicPropertyValue keeps a reference to this anchor, whose unit refers to
// every registering unit in turn.

namespace Vesk::DataModel::Objects::Detail {
extern const char g_dataModelClassesAnchor;
} // namespace Vesk::DataModel::Objects::Detail

namespace {
[[gnu::used]] const char* const s_dataModelClassesAnchorReference = &Vesk::DataModel::Objects::Detail::g_dataModelClassesAnchor;
} // namespace
