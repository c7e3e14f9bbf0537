#pragma once

#include <cstdint>

namespace Vesk::Audio::Plugin {

// How a plug-in's processor is prepared (IAudioProcessor::Prepare), with the sample rate passed
// beside it.
struct ProcessSetup {
    // Its meaning is the processor's; slot values pass false.
    bool leading = false;
    // Most frames of one Process call; negative = unknown.
    int32_t maxBlockSize = 0;
    // Slot values pass kSlotProcessMode.
    int32_t mode = 0;
    // Index into the processor's IO configurations; -1 = none fits.
    int32_t ioConfigurationIndex = -1;
    int32_t inputsCount = 0;
    int32_t outputsCount = 0;
    bool offline = false;
};

// The mode code with which an effect slot prepares its plug-in.
inline constexpr int32_t kSlotProcessMode = 2;

} // namespace Vesk::Audio::Plugin
