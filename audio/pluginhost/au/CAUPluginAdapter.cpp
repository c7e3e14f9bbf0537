/*
 * Assembles a hosted unit from its processor, preset file, optional editor and factory presets,
 * and registers the presets and the preset file with the hosted-preset base class. ProbeExtension
 * finds out whether the unit speaks the private property extension. The resulting
 * m_extensionVersion decides whether GetStateLock offers a lock and whether SendStateChange does
 * anything.
 */
#include "audio/pluginhost/au/CAUPluginAdapter.h"

#include "audio/pluginhost/au/AUExtensionProperties.h"

namespace Vesk::Audio::AUHost {

namespace AU = Platform::AU;
namespace CF = Platform::CF;

CAUPluginAdapter::CAUPluginAdapter(AU::AudioUnit unit, const std::string& name, const std::string& maker,
                                   const AU::AudioComponentDescription& description)
    : m_productInfo("", "", "", "", "", 13), m_unit(unit), m_description(description)
{
    m_processor = std::make_unique<CAUAudioProcessor>(unit);
    m_presetFile = std::make_unique<CAUPresetFile>(unit);
    m_productInfo.SetName(name.c_str());
    m_productInfo.SetVendor(maker.c_str());
    m_productInfo.SetCode(CategoryCode(description.componentType));
    // Must come before the editor is made, which receives m_extensionVersion.
    ProbeExtension();
    if (HasCocoaView(unit))
        m_editor = std::make_unique<CAUEditorAdapter>(unit, m_extensionVersion);
    ReadFactoryPresets();
    for (const std::unique_ptr<CAUPreset>& preset : m_presets)
        AddHostedPreset(*preset);
    SetHostedPresetFile(*m_presetFile);
}

CAUPluginAdapter::~CAUPluginAdapter()
{
    // The order matters: the editor, the presets and the preset file all work on the unit, so they
    // go before the processor that owns it. The base class drops its registrations before the
    // registered objects are destroyed.
    m_editor.reset();
    ClearHostedPresets();
    m_presetFile.reset();
    m_presets.clear();
    m_processor.reset();
}

// Both effect types share one category, and a type not listed here becomes kPluginCategoryOther.
int32_t CAUPluginAdapter::CategoryCode(AU::OSType type)
{
    if (type == AU::FourCC("aufx") || type == AU::FourCC("aumf"))
        return Plugin::kPluginCategoryEffect;
    if (type == AU::FourCC("augn"))
        return Plugin::kPluginCategoryGenerator;
    if (type == AU::FourCC("aumi"))
        return Plugin::kPluginCategoryMIDIProcessor;
    if (type == AU::FourCC("aumu"))
        return Plugin::kPluginCategoryInstrument;
    if (type == AU::FourCC("aupn"))
        return Plugin::kPluginCategoryPanner;
    return Plugin::kPluginCategoryOther;
}

void CAUPluginAdapter::ProbeExtension()
{
    uint32_t size = 0;
    if (AU::AudioUnitGetPropertyInfo(m_unit, kTarnwickAUExtensionsProperty, AU::kAudioUnitScope_Global, 0, &size, nullptr) !=
            AU::noErr ||
        size != 4)
        return;
    // The unit must answer with the property's own ID. One that uses the same number for another
    // purpose fails this test and keeps extension version 0.
    uint32_t handshake = 0;
    size = sizeof handshake;
    if (AU::AudioUnitGetProperty(m_unit, kTarnwickAUExtensionsProperty, AU::kAudioUnitScope_Global, 0, &handshake, &size) !=
            AU::noErr ||
        size != 4 || handshake != kTarnwickAUExtensionsProperty)
        return;
    int32_t version = 0;
    size = sizeof version;
    if (AU::AudioUnitGetProperty(m_unit, kTarnwickAUExtensionBase + kAUExtensionVersion, AU::kAudioUnitScope_Global, 0, &version,
                                 &size) != AU::noErr ||
        version <= 0)
        return;
    m_extensionVersion = version;
    // The host's version is sent only after the unit has reported a positive version of its own.
    int32_t host = kAUHostExtensionVersion;
    (void)AU::AudioUnitSetProperty(m_unit, kTarnwickAUExtensionBase + kAUExtensionHostVersion, AU::kAudioUnitScope_Global, 0,
                                   &host, sizeof host);
}

void CAUPluginAdapter::ReadFactoryPresets()
{
    CF::CFTypeRef list = nullptr;
    uint32_t size = sizeof list;
    if (AU::AudioUnitGetProperty(m_unit, AU::kAudioUnitProperty_FactoryPresets, AU::kAudioUnitScope_Global, 0, &list, &size) !=
            AU::noErr ||
        size != sizeof list)
        return;
    // The list is released below even if it turns out not to be an array.
    if (auto* array = CF::CFCast<CF::CFArray>(list)) {
        for (long i = 0; i < array->GetCount() && i < kMaxPresets; ++i) {
            // Each preset keeps the unit's own number, whatever order the list has.
            auto* item = CF::CFCast<AU::AUPresetItem>(array->GetAt(i));
            if (item)
                m_presets.push_back(std::make_unique<CAUPreset>(m_unit, item->GetPreset().presetNumber));
        }
    }
    CF::Release(list);
}

void CAUPluginAdapter::SendStateChange(uint32_t offset)
{
    if (m_extensionVersion <= 0)
        return;
    // Every message carries a new number: the first begin sends 1 and its end sends 2. After 255
    // the counter wraps to 0.
    ++m_stateChangeCounter;
    uint8_t counter = m_stateChangeCounter;
    (void)AU::AudioUnitSetProperty(m_unit, kTarnwickAUExtensionBase + offset, AU::kAudioUnitScope_Global, 0, &counter,
                                   sizeof counter);
}

} // namespace Vesk::Audio::AUHost
