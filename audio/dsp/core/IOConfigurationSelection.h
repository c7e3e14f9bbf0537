#pragma once

#include <cstdint>

namespace Vesk::Audio::DSP {

class IProcessInfo;
class IIOConfiguration;
struct CProcessSetup;

// The index of the supported configuration that best carries the request, -1 for none (the
// list is empty, or nothing fits). Negative channel requests mean all channels of the main
// configuration; a bus request of 0 means any. The first exact match wins; otherwise the
// smallest channel surplus, ties going to the closer bus layout.
int32_t FindBestIOConfigurationIndex(const IProcessInfo& processInfo, int32_t inputs, int32_t outputs, int32_t inputBusses,
                                     int32_t outputBusses);
// Chooses the configuration for a set-up's channel counts, lowers the counts to what it has and
// stores its index (-1: the main configuration) in the set-up. Callers replace negative counts
// by the main configuration's before calling.
void SelectIOConfiguration(const IProcessInfo& processInfo, CProcessSetup& setup);
// The supported configuration at index, or the main configuration for any index outside the
// list.
const IIOConfiguration& GetIOConfiguration(const IProcessInfo& processInfo, int32_t index);
int32_t GetMaxInputBussesCount(const IProcessInfo& processInfo);
int32_t GetMaxOutputBussesCount(const IProcessInfo& processInfo);
// The number of leading busses needed to reach channels channels.
int32_t CountInputBussesForChannels(const IIOConfiguration& configuration, int32_t channels);
int32_t CountOutputBussesForChannels(const IIOConfiguration& configuration, int32_t channels);

} // namespace Vesk::Audio::DSP
