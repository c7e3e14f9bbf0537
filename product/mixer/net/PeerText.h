#pragma once
// Texts a peer of the link sends (the sender's nickname and channel names, the receiver's name)
// end up as names shown to the user: each is cut to kMaxPeerTextBytes bytes, at a character
// boundary, whatever length the peer sent.
#include <cstddef>
#include <string>

namespace Vesk::Serialization {
class CMemDataObject;
}

namespace Vesk::Audio::IO::TCPIO {

inline constexpr size_t kMaxPeerTextBytes = 256;

// Cuts text to at most kMaxPeerTextBytes bytes without splitting a UTF-8 sequence.
void CapPeerText(std::string& text);
// The string value name of a link message, capped; false when absent or not a string.
[[nodiscard]] bool ReadPeerText(const Serialization::CMemDataObject& message, const char* name, std::string& text);

} // namespace Vesk::Audio::IO::TCPIO
