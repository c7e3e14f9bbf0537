#include "audio/pluginhost/common/DescriptionNames.h"

#include <vector>

#include "framework/core/system/Paths.h"

namespace Vesk::Audio::PluginHost {

namespace {

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

// The longest prefix of at most maxBytes that ends on a character boundary.
size_t CutPoint(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    size_t cut = maxBytes;
    // A continuation byte (10xxxxxx) belongs to the character that starts before it.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

} // namespace

std::string MakeDescriptionName(const std::string& text, size_t maxBytes)
{
    std::string name = text;
    for (char& c : name)
        if (IsControl(static_cast<unsigned char>(c)))
            c = ' ';
    name.resize(CutPoint(name, maxBytes));
    // The separators become blanks too; blank names, "." and ".." are refused.
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    if (!System::MakeValidFileName(buffer.data(), ' '))
        return std::string();
    return buffer.data();
}

} // namespace Vesk::Audio::PluginHost
