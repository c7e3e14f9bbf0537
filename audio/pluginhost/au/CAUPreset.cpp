/*
 * Finds a factory preset's name and selects the preset, both by the unit's own number and not by
 * list position. The list is fetched again on each GetName, which also rewrites the returned text,
 * so the pointer is good only until the next call.
 */
#include "audio/pluginhost/au/CAUPreset.h"

namespace Vesk::Audio::AUHost {

namespace AU = Platform::AU;
namespace CF = Platform::CF;

const char* CAUPreset::GetName()
{
    m_name.clear();
    CF::CFTypeRef list = nullptr;
    uint32_t size = sizeof list;
    if (AU::AudioUnitGetProperty(m_unit, AU::kAudioUnitProperty_FactoryPresets, AU::kAudioUnitScope_Global, 0, &list, &size) ==
            AU::noErr &&
        size == sizeof list) {
        if (auto* array = CF::CFCast<CF::CFArray>(list)) {
            for (long i = 0; i < array->GetCount(); ++i) {
                auto* item = CF::CFCast<AU::AUPresetItem>(array->GetAt(i));
                if (item && item->GetPreset().presetNumber == m_number) {
                    m_name = CF::StringGetUTF8(item->GetPreset().presetName);
                    break;
                }
            }
        }
        // The property read hands the list over to the caller. It is released only after the name
        // has been copied out, since the items belong to the array.
        CF::Release(list);
    }
    return m_name.c_str();
}

void CAUPreset::Apply()
{
    if (!m_unit)
        return;
    AU::AUPreset preset{m_number, nullptr};
    (void)AU::AudioUnitSetProperty(m_unit, AU::kAudioUnitProperty_PresentPreset, AU::kAudioUnitScope_Global, 0, &preset,
                                   sizeof preset);
}

} // namespace Vesk::Audio::AUHost
