#pragma once
// A text picture of a filter's parameter descriptions: for every input, private input, output and
// private output parameter its index, name, unit, description, value type, range, default,
// metadata items and how a few values and positions convert (text, position, value). Hosts and
// presets address parameters by index, so the picture pins what they rely on.

#include <string>

#include "audio/dsp/core/IFilter.h"

namespace Vesk::TestSupport {

[[nodiscard]] std::string DumpParamTables(const Audio::DSP::IFilter& filter);

} // namespace Vesk::TestSupport
