#pragma once

#include <cstddef>
#include <string>

namespace Vesk::Audio::VSTHost {

// A plug-in's text buffer read within its capacity (the plug-in may leave out the terminating
// zero), with every invalid UTF-8 sequence replaced by U+FFFD.
std::string RepairedText(const char* buffer, std::size_t capacity);
// Text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string RepairedText(const std::string& text);
// Copies text into a fixed field of capacity bytes, cut to capacity - 1 and zero-padded.
void CopyToField(const std::string& text, char* field, std::size_t capacity);
// A number in the "C" form with "%.0f" (the decimal point never follows the locale).
std::string WholeNumberText(double value);
// Parses a real number in the "C" form; false on anything else.
[[nodiscard]] bool ParseNumber(const char* text, double& value);

} // namespace Vesk::Audio::VSTHost
