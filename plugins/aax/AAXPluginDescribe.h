#pragma once

// The description of the AAX deliverable that a host asks for when it registers the plug-in:
// one effect whose components cover every distinct channel configuration of the DSP core in up
// to four stem-format variants. Main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "audio/dsp/core/IIOConfiguration.h"
#include "platform/aax/IAaxCollection.h"
#include "platform/aax/IAaxHostServices.h"
#include "plugins/aax/CAAXProductEntry.h"

namespace VeskExt::AAXPlugin {

inline constexpr uint32_t kManufacturerId = Vesk::Platform::Aax::FourCC("trwk");
inline constexpr int kVariantCount = 4;
// The reverse-DNS prefix of the effect identifier.
inline constexpr const char* kEffectIdPrefix = "com.tarnwick-audio";
// The host feature that allows the advanced stem formats.
inline constexpr uint8_t kAdvancedStemFormatsFeature[16] = {0xe6, 0xd3, 0x9d, 0x72, 0xdc, 0xd3, 0x4c, 0x48,
                                                            0x91, 0x69, 0xf0, 0x64, 0xa0, 0x12, 0x60, 0x1d};

// The code of a number: its last four decimal digits, filled with "0" in front.
[[nodiscard]] uint32_t FourCharCodeOf(int number);
// The stem format of c channels in variant v (kStemFormatNone when there is none).
[[nodiscard]] uint32_t StemFormatFor(int channels, int variant);
[[nodiscard]] bool IsAdvancedStemFormat(uint32_t stemFormat);
// The category bits of a product category index.
[[nodiscard]] uint32_t CategoryBits(int index);
// The effect's and package's names: the name for 31 characters, then the short name for 16,
// 12, 8 and 4.
[[nodiscard]] std::vector<std::string> BuildNameList(const std::string& name, const std::string& shortName);

// A configuration's channel counts as the description sees them: its first input (output) bus,
// or its counts without buses.
struct CChannelKey {
    int inputs = 0;
    int outputs = 0;
};
[[nodiscard]] CChannelKey ChannelKeyOf(const Vesk::Audio::DSP::IIOConfiguration& configuration);
// The key with a zero count taking the other count (two zeros make two and two).
[[nodiscard]] CChannelKey NormalisedKeyOf(const Vesk::Audio::DSP::IIOConfiguration& configuration);
// The configuration at index (the process information itself when it lists none).
[[nodiscard]] const Vesk::Audio::DSP::IIOConfiguration& ConfigurationAt(const Vesk::Audio::DSP::IProcessInfo& info, int index);
[[nodiscard]] bool SupportsVariant(const Vesk::Audio::DSP::IIOConfiguration& configuration, int variant);
// The indexes of the configurations to describe, one per channel key, in ascending key order.
[[nodiscard]] std::vector<int> ConfigurationsToDescribe(const Vesk::Audio::DSP::IProcessInfo& info);

// The host's registration of the plug-in. Every failed step is reported to services (may be
// null); an exception gives its answer and never escapes.
[[nodiscard]] Vesk::Platform::Aax::Result RegisterPlugin(Vesk::Platform::Aax::IAaxCollection& collection,
                                                         const CAAXProductEntry& entry,
                                                         Vesk::Platform::Aax::IAaxHostServices* services) noexcept;

} // namespace VeskExt::AAXPlugin
