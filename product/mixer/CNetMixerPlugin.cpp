/*
 * Describes the mixer's bus layouts in function-local static tables and hands them to the base
 * mixer during construction.
 */
#include "product/mixer/CNetMixerPlugin.h"

#include "audio/dsp/core/CBusInfo.h"
#include "audio/dsp/core/CIOConfiguration.h"
#include "audio/dsp/core/CProcessInfo.h"

namespace PluginsFilters {

using namespace Vesk::Audio::DSP;

CNetMixerPlugin::CNetMixerPlugin() : CNetMixer(false, 4, 2)
{
    SetProcessInfo(GetPluginProcessInfo());
}

const CProcessInfo& CNetMixerPlugin::GetPluginProcessInfo()
{
    // First channel, then channel count: Side Chain takes input channels 2 and 3, right after
    // Main.
    static const CBusInfo twoInputs[] = {CBusInfo("Main", 0, 2), CBusInfo("Side Chain", 2, 2)};
    static const CBusInfo oneBus[] = {CBusInfo("Main", 0, 2)};
    static const CBusInfo twoOutputs[] = {CBusInfo("Main", 0, 2), CBusInfo("Aux", 2, 2)};
    // Channel totals and bus counts must agree with the arrays passed: 4 in over 2 buses is Main 2
    // plus Side Chain 2.
    static const CIOConfiguration configurations[] = {
        CIOConfiguration(2, 2, "Stereo", nullptr, nullptr, 1, 1, oneBus, oneBus),
        CIOConfiguration(4, 2, "Stereo SC", nullptr, nullptr, 2, 1, twoInputs, oneBus),
        CIOConfiguration(2, 4, "Stereo Aux", nullptr, nullptr, 1, 2, oneBus, twoOutputs),
        CIOConfiguration(4, 4, "Stereo Aux SC", nullptr, nullptr, 2, 2, twoInputs, twoOutputs)};
    // The 4 is the number of entries in configurations; change both together.
    static const CProcessInfo info(4, configurations, 0);
    return info;
}

} // namespace PluginsFilters
