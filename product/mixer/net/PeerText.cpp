#include "product/mixer/net/PeerText.h"

#include <memory>

#include "framework/core/serialization/CMemDataObject.h"

namespace Vesk::Audio::IO::TCPIO {

void CapPeerText(std::string& text)
{
    if (text.size() <= kMaxPeerTextBytes)
        return;
    size_t cut = kMaxPeerTextBytes;
    // Back to the first byte of the sequence the cut falls into (continuation bytes are 10xxxxxx).
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
}

bool ReadPeerText(const Serialization::CMemDataObject& message, const char* name, std::string& text)
{
    char* read = nullptr;
    if (!message.ReadString(name, read))
        return false;
    const std::unique_ptr<char[]> copy(read);
    text = copy != nullptr ? copy.get() : "";
    CapPeerText(text);
    return true;
}

} // namespace Vesk::Audio::IO::TCPIO
