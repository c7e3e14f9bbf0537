#pragma once

#include <cstddef>
#include <cstring>

namespace Vesk::Serialization {

// The byte handling shared by the typed value buffers: each holds one value as a new[] byte
// array and its length (Length: the buffer's own length type). The callers check the type code.

// Copies a fixed-size value out; false unless exactly sizeof(T) bytes are held.
template <class T, class Length>
bool CopyHeldFixed(const unsigned char* bytes, Length length, T& value)
{
    if (length != sizeof(T) || bytes == nullptr)
        return false;
    std::memcpy(&value, bytes, sizeof(T));
    return true;
}

// Hands out a new[] copy of the held bytes and their count; null and 0 when none are held.
template <class Length>
void CopyHeldBytes(const unsigned char* bytes, Length length, unsigned char*& data, std::size_t& size)
{
    if (length == 0 || bytes == nullptr) {
        data = nullptr;
        size = 0;
        return;
    }
    data = new unsigned char[length];
    std::memcpy(data, bytes, length);
    size = length;
}

// A new[] copy of text with its terminator, its byte count stored in length; null and 0 for a
// null text.
template <class Length>
unsigned char* NewHeldText(const char* text, Length& length)
{
    length = 0;
    if (text == nullptr)
        return nullptr;
    length = std::strlen(text) + 1;
    auto* bytes = new unsigned char[length];
    std::memcpy(bytes, text, length);
    return bytes;
}

} // namespace Vesk::Serialization
