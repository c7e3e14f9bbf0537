#pragma once
// What both ends of the audio/MIDI link announce of the protocol they speak.
#include <cstdint>

namespace Vesk::Audio::IO::TCPIO {

// The version a sender puts in its Connect and a receiver in its reply ("v"); either adapts to
// the version the other announced (0 when it announced none).
inline constexpr int32_t kLinkProtocolVersion = 3;

// Stream message, optional: the sender's time line (an int, the same for every bus of one sending
// mixer) and the position of the message's first sample on it (a 64-bit int), so that a receiver
// can align the busses of one sender. Peers that do not know them skip them.
inline constexpr const char* kTimelineKey = "tline";
inline constexpr const char* kTimelinePositionKey = "tpos";

} // namespace Vesk::Audio::IO::TCPIO
