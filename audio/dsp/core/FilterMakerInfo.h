#pragma once

namespace Vesk::Audio::DSP::Filters {

// The maker's texts of the building-block filters' product descriptions.
inline constexpr const char* kFilterVendor = "Tarnwick Audio";
inline constexpr const char* kFilterCopyright = "Copyright (c) Tarnwick Audio. All rights reserved.";

} // namespace Vesk::Audio::DSP::Filters
