#pragma once

// The VST 2 fixture modules the tests build (tests/fixtures/Vst2Fixture) and their probe.

#include <string>

#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"

namespace Vesk::TestSupport::VST2 {

// The fixture module of a kind: "Plain", "Shell", "MainOnly", "WrongMagic", "NoEntry", "Chunk".
inline std::string Fixture(const char* kind)
{
    return std::string(LUMBRA_VST2_FIXTURES) + "/Vst2Fixture" + kind + ".so";
}

// What a plain fixture recorded: 0 the host version and 1 the identifier asked inside the entry,
// 2 the block size and 3 the sample rate asked while opening, 4 the block size now, 5 the index
// and 6 the size of the last chunk it was given (-1 before any).
inline Platform::Vst2::VstIntPtr Probe(Audio::VSTHost::CVSTPluginAdapter& adapter, Platform::Vst2::VstIntPtr what)
{
    Platform::Vst2::AEffect* effect = adapter.GetEffect();
    return effect->dispatcher(effect, Platform::Vst2::effVendorSpecific, Platform::Vst2::FourCharCode('P', 'r', 'o', 'b'), what,
                              nullptr, 0.0f);
}

} // namespace Vesk::TestSupport::VST2
