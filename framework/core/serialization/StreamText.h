#pragma once
#include <string>

#include "framework/core/core/CCharString.h"
#include "framework/core/serialization/IReadDataStream.h"

namespace Vesk::Serialization {

// Reads the text value of a name into a string; the string keeps what it held when the
// stream has no such text. True when the text was read.
[[nodiscard]] inline bool ReadText(const IReadDataStream& stream, const char* name, Core::CCharString& text)
{
    char* read = nullptr;
    const bool found = stream.ReadString(name, read);
    if (found)
        text.AssignText(read);
    delete[] read;
    return found;
}

// The same into a standard string (a null text reads as empty).
[[nodiscard]] inline bool ReadText(const IReadDataStream& stream, const char* name, std::string& text)
{
    char* read = nullptr;
    const bool found = stream.ReadString(name, read);
    if (found)
        text = read != nullptr ? read : "";
    delete[] read;
    return found;
}

} // namespace Vesk::Serialization
