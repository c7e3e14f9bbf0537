#pragma once

#include <cstddef>
#include <string>

#include "platform/vst3/Vst3Base.h"

namespace Vesk::Audio::VST3Host {

// UTF-16 text of a plug-in's fixed field as UTF-8, read within the field's capacity even when the
// plug-in left out the terminating zero; unpaired surrogates become U+FFFD.
std::string Utf16FieldToUtf8(const Steinberg::char16* field, std::size_t capacity);
// An 8-bit text field read within its capacity.
std::string CharFieldToString(const char* field, std::size_t capacity);
// UTF-8 text into a UTF-16 field of the given capacity, always terminated (cut when too long).
void Utf8ToUtf16Field(const char* text, Steinberg::char16* field, std::size_t capacity);

template <std::size_t N>
std::string Utf16FieldToUtf8(const Steinberg::char16 (&field)[N])
{
    return Utf16FieldToUtf8(field, N);
}

template <std::size_t N>
std::string CharFieldToString(const char (&field)[N])
{
    return CharFieldToString(field, N);
}

} // namespace Vesk::Audio::VST3Host
