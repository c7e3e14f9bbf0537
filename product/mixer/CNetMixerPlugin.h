#pragma once

#include "product/mixer/CNetMixer.h"

namespace PluginsFilters {

// The mixer as the plug-in formats run it: four I/O channels, no master recorder, and four
// layouts hosts understand ("Stereo", "Stereo SC", "Stereo Aux", "Stereo Aux SC"; "Side Chain"
// is the second input pair, "Aux" the second output pair). Main thread.
class CNetMixerPlugin : public CNetMixer {
public:
    CNetMixerPlugin();
    // The four layouts, built once on first use.
    static const Vesk::Audio::DSP::CProcessInfo& GetPluginProcessInfo();
};

} // namespace PluginsFilters
