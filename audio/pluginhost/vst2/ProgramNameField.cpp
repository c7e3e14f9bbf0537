#include "audio/pluginhost/vst2/ProgramNameField.h"

#include <cstring>

namespace Vesk::Audio::VSTHost {

ProgramNameField MakeProgramNameField(const char* name)
{
    ProgramNameField field{};
    if (name == nullptr)
        return field;
    std::size_t length = ::strnlen(name, field.size());
    if (length == field.size()) {
        length = field.size() - 1;
        // A continuation byte where the cut falls: the character it belongs to goes whole.
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0u) == 0x80u)
            --length;
    }
    std::memcpy(field.data(), name, length);
    return field;
}

} // namespace Vesk::Audio::VSTHost
