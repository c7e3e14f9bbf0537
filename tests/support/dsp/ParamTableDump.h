#pragma once
// A text picture of a filter's parameter descriptions: for every input, private input, output and
// private output parameter its index, name, unit, description, value type, range, default,
// metadata items and how a few values and positions convert (text, position, value). Hosts and
// presets address parameters by index, so the picture pins what they rely on.

#include <cstdint>
#include <string>
#include <string_view>

#include "audio/dsp/core/IFilter.h"

namespace Vesk::TestSupport {

[[nodiscard]] std::string DumpParamTables(const Audio::DSP::IFilter& filter);

// FNV-1a (64 bits) of a picture, for pinning it in a test.
[[nodiscard]] uint64_t HashPicture(std::string_view picture);

} // namespace Vesk::TestSupport
