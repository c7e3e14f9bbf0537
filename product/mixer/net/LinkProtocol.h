#pragma once
// What both ends of the audio/MIDI link announce of the protocol they speak.
#include <cstdint>

namespace Vesk::Audio::IO::TCPIO {

// The version a sender puts in its Connect and a receiver in its reply ("v"); either adapts to
// the version the other announced (0 when it announced none).
inline constexpr int32_t kLinkProtocolVersion = 3;

} // namespace Vesk::Audio::IO::TCPIO
