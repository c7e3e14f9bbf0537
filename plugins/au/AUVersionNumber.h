#pragma once

#include <cstdint>

namespace VeskExt::AUPlugin {

// The Audio Unit version number of a version text split at ".". With two dots or more the first
// three numbers fill bits 16, 8 and 0 ("2.0.3" gives 0x20003). With fewer the first number fills
// bits 16 and up, and each following part fills the two low bytes downwards: every leading zero
// skips a byte, then each further digit takes one byte while bytes remain ("1.41" gives 0x10401,
// "1.5" 0x10500, "1.05" 0x10005). An empty or null text gives 0.
[[nodiscard]] uint32_t AUVersionFromString(const char* text);

} // namespace VeskExt::AUPlugin
