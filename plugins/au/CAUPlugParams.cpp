// The Audio Unit parameters of the plug: their adapters, information, host writes and texts.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/datamodel/objects/MetadataReaders.h"
#include "plugins/au/CAUPlug.h"

namespace VeskExt::AUPlugin {

namespace AU = Vesk::Platform::AU;
using AU::AudioUnitPropertyID;
using AU::OSStatus;
namespace CF = Vesk::Platform::CF;

namespace {

constexpr const char* kOutputPrefix = "OUT:";
constexpr uint32_t kBooleanValueType = 0;

} // namespace

// Parameter ids are positions in m_adapters: inputs first, outputs behind them. With 3 inputs and
// 2 outputs, ids 0 to 2 are inputs and 3 and 4 are outputs. GetParameterInfo relies on this split
// at m_inputCount.
void CAUPlug::BindParameters()
{
    Vesk::Audio::Plugin::CCoreProcessor& processor = GetCoreProcessor();
    m_inputCount = processor.GetInputParams().GetCount();
    m_outputCount = processor.GetOutputParams().GetCount();
    // One input that is not persistent is enough, so the loop stops at the first; GetParameterInfo
    // then sets the element-meta flag on every parameter.
    for (int i = 0; i < m_inputCount && !m_nonPersistentInput; ++i)
        m_nonPersistentInput = !Vesk::DataModel::Objects::IsPersistent(processor.GetAdapter(i).GetObjectInfo());
    const int count = m_inputCount + m_outputCount;
    UseIndexedParameters(static_cast<uint32_t>(count));
    m_lastValues.assign(static_cast<size_t>(count), 0.0);
    m_adapters.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        m_adapters.push_back(
            std::make_unique<CAUParamAdapter>(processor.GetAdapter(i), *this, static_cast<AudioUnitParameterID>(i)));
        m_adapters.back()->StorePosition();
        m_lastValues[static_cast<size_t>(i)] = processor.GetAdapter(i).GetValue();
    }
    // The relay hands notices on to m_adapters, so it starts listening once the adapters are all
    // in place.
    m_paramRelay.Listen(processor.GetParamNotices());
}

CAUParamAdapter* CAUPlug::Adapter(AudioUnitParameterID id) const
{
    // The id is unsigned, so this one comparison covers the whole range; callers must handle null.
    return id < m_adapters.size() ? m_adapters[id].get() : nullptr;
}

OSStatus CAUPlug::GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id, AU::AudioUnitParameterInfo& info)
{
    // The structure is cleared and given its general flags before the id is checked, so a refused
    // call leaves those flags but no name or range.
    info = AU::AudioUnitParameterInfo{};
    info.flags = AU::kAudioUnitParameterFlag_IsReadable | AU::kAudioUnitParameterFlag_CanRamp |
                 AU::kAudioUnitParameterFlag_IsHighResolution | AU::kAudioUnitParameterFlag_ValuesHaveStrings;
    if (m_outputCount > 0 || m_nonPersistentInput)
        info.flags |= AU::kAudioUnitParameterFlag_IsElementMeta;
    CAUParamAdapter* adapter = Adapter(id);
    if (scope != AU::kAudioUnitScope_Global || adapter == nullptr)
        return AU::kAudioUnitErr_InvalidParameter;
    info.flags |= AU::kAudioUnitParameterFlag_IsWritable;
    const bool output = static_cast<int>(id) >= m_inputCount;
    // Input display names start at id 1, as id 0 is the bypass and takes the parameter's own name.
    // With 3 inputs, id 2 reads input item 1 and id 4 reads output item 1.
    const Vesk::DataModel::IConstCaptureString* displayName = nullptr;
    if (output)
        displayName = GetInternals().GetDisplayNameItem(true, static_cast<int>(id) - m_inputCount);
    else if (id >= 1)
        displayName = GetInternals().GetDisplayNameItem(false, static_cast<int>(id) - 1);
    const auto& param = adapter->GetParam().GetInfo();
    std::string name = output ? kOutputPrefix : "";
    if (displayName != nullptr && displayName->GetValue() != nullptr && displayName->GetValue()[0] != 0)
        name += displayName->GetValue();
    else if (param.GetName() != nullptr)
        name += param.GetName();
    info.cfNameString = CF::StringCreateWithUTF8(name.c_str());
    // The release flag tells the host that the name string is its own to release.
    info.flags |= AU::kAudioUnitParameterFlag_HasCFNameString | AU::kAudioUnitParameterFlag_CFNameRelease;
    // The fixed field keeps what fits, cut before a character that would not fit whole.
    size_t fits = std::min(name.size(), sizeof info.name - 1);
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If the limit were 51 and a two-byte
    // character sat at bytes 50 and 51, byte 51 would be a continuation, so the cut moves back to
    // 50. A name that fits whole skips the loop.
    while (fits > 0 && fits < name.size() && (static_cast<unsigned char>(name[fits]) & 0xC0) == 0x80)
        --fits;
    std::memcpy(info.name, name.data(), fits);
    info.name[fits] = 0;
    if (param.GetValueType() == kBooleanValueType) {
        info.unit = AU::kAudioUnitParameterUnit_Boolean;
    } else {
        info.unit = AU::kAudioUnitParameterUnit_CustomUnit;
        info.unitName = CF::StringCreateWithUTF8("");
    }
    info.minValue = 0.0f;
    info.maxValue = 1.0f;
    info.defaultValue = static_cast<float>(adapter->ToPosition(m_lastValues[id]));
    return AU::noErr;
}

OSStatus CAUPlug::SetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                               AU::AudioUnitParameterValue value, uint32_t offset)
{
    // The base's status is what the host gets back. The offset goes to the base alone; the adapter
    // receives just the value.
    const OSStatus status = CAUMIDIEffectBase::SetParameter(id, scope, element, value, offset);
    if (scope == AU::kAudioUnitScope_Global) {
        if (CAUParamAdapter* adapter = Adapter(id))
            adapter->SetFromHost(value);
    }
    return status;
}

AU::CFStringRef CAUPlug::GetParameterText(AudioUnitParameterID id, const float* position) const
{
    CAUParamAdapter* adapter = Adapter(id);
    if (adapter == nullptr)
        return nullptr;
    const auto& param = adapter->GetParam().GetInfo();
    const double value = position != nullptr ? adapter->ToValue(*position) : adapter->GetParam().GetValue();
    std::string text;
    if (const auto* converter = param.GetValueToText()) {
        // The converter returns an array that belongs to the caller, so it is copied and then
        // freed with delete[].
        char* made = converter->ValueToText(value);
        if (made == nullptr)
            return nullptr;
        text = made;
        delete[] made;
    } else {
        char buffer[64];
        // Six significant digits at most: 0.5 prints as "0.5", 1234567 as "1.23457e+06".
        std::snprintf(buffer, sizeof buffer, "%g", value);
        text = buffer;
    }
    if (param.GetUnit() != nullptr && param.GetUnit()[0] != 0)
        text += std::string(" ") + param.GetUnit();
    return CF::StringCreateWithUTF8(text.c_str());
}

bool CAUPlug::ParseParameterText(AudioUnitParameterID id, AU::CFStringRef text, float& position) const
{
    CAUParamAdapter* adapter = Adapter(id);
    if (adapter == nullptr || text == nullptr)
        return false;
    const std::string utf8 = CF::StringGetUTF8(text);
    double value = 0.0;
    // A converter gets the whole text, unit included, if the host sends one. On failure the
    // position is left untouched.
    if (const auto* converter = adapter->GetParam().GetInfo().GetValueToText()) {
        if (!converter->TextToValue(utf8.c_str(), value))
            return false;
    } else {
        char* end = nullptr;
        // strtod reads the leading number and ignores what follows, so "0.5 dB" as made by
        // GetParameterText parses to 0.5. An end pointer that has not moved means there was no
        // number.
        value = std::strtod(utf8.c_str(), &end);
        if (end == utf8.c_str())
            return false;
    }
    position = static_cast<float>(adapter->ToPosition(value));
    return true;
}

} // namespace VeskExt::AUPlugin
