#pragma once

// The response functions register with the class registry from a static initialiser. In a
// static library a unit nothing refers to is left out of the program and its classes would be
// missing from the registry (a preset holding such a curve could not be read), so every unit
// that sees one of these classes keeps a reference to the registering unit.

namespace Vesk::Audio::DSP::Functions::Detail {
extern const char g_dspFunctionsAnchor;
} // namespace Vesk::Audio::DSP::Functions::Detail

namespace {
[[gnu::used]] const char* const s_dspFunctionsAnchorReference = &Vesk::Audio::DSP::Functions::Detail::g_dspFunctionsAnchor;
} // namespace
