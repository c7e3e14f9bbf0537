/*
 * Points each input setting, but no output setting, at one shared change event when the controller
 * is built.
 */
#include "audio/plugin/midicontrol/CMIDIController.h"

#include <algorithm>

namespace Vesk::Audio::Plugin {

CMIDIController::CMIDIController(int inputCount, int outputCount)
    : m_inputSettings(std::max(inputCount, 0)), m_outputSettings(std::max(outputCount, 0))
{
    for (auto& setting : m_inputSettings.GetVector())
        setting.TellChangesTo(&m_inputSettingsChanged);
}

} // namespace Vesk::Audio::Plugin
