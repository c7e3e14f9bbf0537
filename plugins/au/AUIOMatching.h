#pragma once

#include <vector>

namespace VeskExt::AUPlugin {

// One IO configuration of the core as the matching sees it: the channel count of each declared
// bus, and the channel totals.
struct CAUConfigShape {
    std::vector<int> inputBuses;
    std::vector<int> outputBuses;
    int inputs = 0;
    int outputs = 0;
};

// A pair of channel counts where a side with none takes the other side's count, and both become 2
// when neither has any.
void NormaliseChannelPair(int& inputs, int& outputs);

// The configuration that fits the channel counts of the unit's input and output elements best:
// bus 0 matching on a side counts 1,000,000, a bus count equal to the element count 10,000, each
// further matching bus 10. Ties go to the lowest index; -1 when nothing scores, or when the
// supported-channels table is empty and the best fit is not exact. Throws -10877 when an element
// 0 is missing.
[[nodiscard]] int FindBestIOConfiguration(const std::vector<CAUConfigShape>& configurations,
                                          const std::vector<int>& inputElements, const std::vector<int>& outputElements,
                                          bool channelTableEmpty);

} // namespace VeskExt::AUPlugin
