#include "audio/pluginhost/common/DescriptionNames.h"

namespace Vesk::Audio::PluginHost {

namespace {

bool IsReplaced(unsigned char c)
{
    return c == '/' || c == ':' || c == '\\' || c < 0x20 || c == 0x7F;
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
        if (IsReplaced(static_cast<unsigned char>(c)))
            c = ' ';
    name.resize(CutPoint(name, maxBytes));
    if (name.find_first_not_of(' ') == std::string::npos || name == "." || name == "..")
        return std::string();
    return name;
}

} // namespace Vesk::Audio::PluginHost
