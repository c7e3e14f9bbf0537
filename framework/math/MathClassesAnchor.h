#pragma once

// The math classes register with the class registry from static initialisers in the units that
// define them. In a static library a unit that nothing refers to is left out of the program, and
// its classes would silently be missing from the registry (a preset holding such a curve could not
// be read). Every unit that sees one of the math interfaces therefore keeps a reference to this
// anchor, whose unit refers to every registering unit in turn.
// A new registering unit defines a marker `const char g_<name>Unit = 0;` in Vesk::Math::Detail (with an
// extern declaration before it) and adds it to the list in MathClassesAnchor.cpp.

namespace Vesk::Math::Detail {
extern const char g_mathClassesAnchor;
} // namespace Vesk::Math::Detail

namespace {
[[gnu::used]] const char* const s_mathClassesAnchorReference = &Vesk::Math::Detail::g_mathClassesAnchor;
} // namespace
