#pragma once

// The product's entry: its description, the creation pieces the standalone application uses, and
// the factory the plug-in formats find in the class registry. Registering it (when the library
// loads; removed at exit) also registers the built-in effects the mixer's slots create and the slot
// value that holds them. Main thread.

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/IFilter.h"
#include "audio/plugin/CAudioPluginCreationRecord.h"
#include "audio/plugin/CAudioPluginFeatures.h"
#include "audio/plugin/CPackageInfo.h"
#include "audio/plugin/ICustomPluginGUI.h"

namespace ProductEntry {

inline constexpr const char* kClassId = "{7FF85D30-9F1C-4372-A4EE-12FC5C831D45}";
inline constexpr double kDefaultOutputRefreshRate = 50.0;

// The standalone mixer (16 I/O channels, 2-channel strips); the caller owns it.
[[nodiscard]] Vesk::Audio::DSP::IFilter* CreateDSPFilter();
// The skin GUI with the plug-in hosting's slot and scan actions registered; the caller owns it.
[[nodiscard]] Vesk::Audio::Plugin::ICustomPluginGUI* CreatePluginGUI();
const Vesk::Audio::DSP::CFilterProductInfo& GetProductInfo();
const Vesk::Audio::Plugin::CPackageInfo& GetPackageInfo();
double GetDefaultOutputRefreshRate();
void InitIOFeatures(Vesk::Audio::Plugin::CAudioPluginFeatures& features);
// The creation record of one plug-in core of the product as its plug-in formats build it: the
// factory's record (a new plug-in mixer, and a new skin GUI when the data folder holds the default
// skin; the caller owns both) with the product information and the refresh rate.
[[nodiscard]] Vesk::Audio::Plugin::CAudioPluginCreationRecord MakePluginRecord();
// Starts the product: registers the product's factory, the built-in effects and their slot value
// once; answers whether all of them are registered.
bool RegisterProductFactory();

} // namespace ProductEntry
