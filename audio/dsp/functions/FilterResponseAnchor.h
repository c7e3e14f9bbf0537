#pragma once

// The biquad, comb and cascade response functions register with the class registry from a static
// initialiser. A unit of a static library that nothing refers to is left out of the program, so
// every unit that sees one of these classes keeps a reference to the registering unit.

namespace Vesk::Audio::DSP::Functions::Detail {
extern const char g_filterResponseAnchor;
} // namespace Vesk::Audio::DSP::Functions::Detail

namespace {
[[gnu::used]] const char* const s_filterResponseAnchorReference = &Vesk::Audio::DSP::Functions::Detail::g_filterResponseAnchor;
} // namespace
