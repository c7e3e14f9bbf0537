#pragma once

// The context of one instance that the host hands the process procedure: one pointer per field
// a component describes, in field order.

#include <cstdint>

#include "platform/aax/IAaxMIDINode.h"

namespace VeskExt::AAXPlugin {

class CAAXPluginAlgo;

inline constexpr int32_t kFieldMasterBypass = 0;
inline constexpr int32_t kFieldAlgorithm = 1;
inline constexpr int32_t kFieldInputs = 2;
inline constexpr int32_t kFieldOutputs = 3;
inline constexpr int32_t kFieldBufferLength = 4;
inline constexpr int32_t kFieldMIDIInput = 5;
inline constexpr int32_t kFieldMIDIOutput = 6;
inline constexpr int32_t kFieldSideChain = 7;

struct CAAXContext {
    const int32_t* masterBypass = nullptr;
    // The algorithm object the parameters object posted (null before it did).
    CAAXPluginAlgo* const* algorithm = nullptr;
    const float* const* inputs = nullptr;
    float* const* outputs = nullptr;
    const int32_t* bufferLength = nullptr;
    Vesk::Platform::Aax::IAaxMIDINode* midiInput = nullptr;
    Vesk::Platform::Aax::IAaxMIDINode* midiOutput = nullptr;
    // The host's input channel of the side chain (null: none).
    const int32_t* sideChain = nullptr;
};

} // namespace VeskExt::AAXPlugin
