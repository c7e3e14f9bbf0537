#pragma once

#include <cstddef>
#include <cstdint>

namespace Vesk::DataModel::Objects::NumberText {

// Number printing and parsing of the converters, always in the "C" locale whatever the user's
// locale is. The formats given here must be checked with IsSingleFloatConversion first.

// True when format is exactly one floating conversion: "%", flags among "+- #0", an optional
// width and an optional "." with a precision (each at most two digits), and one conversion
// letter among "fFeEgG". Nothing else (no literal text, no other conversion).
bool IsSingleFloatConversion(const char* format);

// Prints value with a checked format into buffer (size bytes, NUL included); returns the length
// written (truncated to size - 1).
int Print(char* buffer, std::size_t size, const char* format, double value);

// The longest number at the start of text (leading blanks skipped); false when none.
bool ParseDouble(const char* text, double& value);
// A whole number in base 10 at the start of text, saturated to 32 bits; false when none.
bool ParseInt32(const char* text, std::int32_t& value);

// Truncation toward zero saturated to 32 bits; NaN gives 0.
std::int32_t SaturateToInt32(double value);
// Truncation toward zero saturated to 64 bits; NaN gives 0.
std::int64_t SaturateToInt64(double value);

// A new text (array new) holding a copy of text ("" for null).
char* NewText(const char* text);

} // namespace Vesk::DataModel::Objects::NumberText
