// The class information of our Audio Unit base: the dictionary a host saves in its documents,
// with the component's identity, its global parameters and the current preset's name.
#include <cstring>

#include "platform/audiounit/CAUBase.h"
#include "platform/audiounit/CAUError.h"

namespace Vesk::Platform::AU {

namespace {

// RestoreState demands an exact match, so raising this number makes it refuse every state saved
// under the old one.
constexpr int64_t kClassInfoVersion = 0;
constexpr const char* kUntitled = "Untitled";

void PutBigEndian(std::vector<uint8_t>& bytes, uint32_t value)
{
    // The highest byte goes first whatever the machine's own order, so 0x01020304 is stored as 01
    // 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t GetBigEndian(const uint8_t* bytes)
{
    // Each byte is widened to unsigned before the shift, as a top byte of 0x80 or more would
    // otherwise be shifted into the sign bit of an int.
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

void SetNumber(CF::CFDictionary& dictionary, const char* key, int64_t value)
{
    auto* number = new CF::CFNumber(value);
    dictionary.SetValue(key, number);
    CF::Release(number);
}

bool NumberIs(const CF::CFDictionary& dictionary, const char* key, int64_t value)
{
    // A value of another type fails the cast and counts as no match, as does a number stored as a
    // real.
    auto* number = CF::CFCast<CF::CFNumber>(dictionary.GetValue(key));
    return number != nullptr && !number->IsReal() && number->GetInteger() == value;
}

} // namespace

OSStatus CAUBase::SaveState(CF::CFTypeRef* out)
{
    if (out == nullptr)
        return kAudio_ParamError;
    auto* dictionary = new CF::CFDictionary;
    SetNumber(*dictionary, "version", kClassInfoVersion);
    SetNumber(*dictionary, "type", m_description.componentType);
    SetNumber(*dictionary, "subtype", m_description.componentSubType);
    SetNumber(*dictionary, "manufacturer", m_description.componentManufacturer);
    // The global scope, its parameter count, then each parameter's id and value (big-endian).
    std::vector<uint8_t> bytes;
    PutBigEndian(bytes, kAudioUnitScope_Global);
    PutBigEndian(bytes, GetParameterCount());
    for (uint32_t id = 0; id < GetParameterCount(); ++id) {
        uint32_t raw = 0;
        const AudioUnitParameterValue value = m_parameters[id];
        // The float's bits are copied, not converted, so 1.0 is written as 3F 80 00 00 and comes
        // back exactly. Two parameters make 24 bytes: 8 of header, then 8 for each.
        std::memcpy(&raw, &value, sizeof raw);
        PutBigEndian(bytes, id);
        PutBigEndian(bytes, raw);
    }
    auto* data = new CF::CFData(std::move(bytes));
    dictionary->SetValue("data", data);
    CF::Release(data);
    // Both branches leave this function owning one reference to the name, so the single Release
    // below balances either of them.
    CFStringRef name = m_currentPreset.presetName != nullptr ? static_cast<CFStringRef>(CF::Retain(m_currentPreset.presetName))
                                                             : CF::StringCreateWithUTF8(kUntitled);
    dictionary->SetValue("name", name);
    CF::Release(name);
    *out = dictionary;
    // The dictionary is not released here: its creating reference passes to the caller through
    // out.
    return noErr;
}

OSStatus CAUBase::RestoreState(CF::CFTypeRef state)
{
    auto* dictionary = CF::CFCast<CF::CFDictionary>(state);
    if (dictionary == nullptr)
        return kAudioUnitErr_InvalidPropertyValue;
    // Identity is checked before anything is applied, so a state from another component leaves the
    // parameters and preset as they were.
    if (!NumberIs(*dictionary, "version", kClassInfoVersion) || !NumberIs(*dictionary, "type", m_description.componentType) ||
        !NumberIs(*dictionary, "subtype", m_description.componentSubType) ||
        !NumberIs(*dictionary, "manufacturer", m_description.componentManufacturer))
        return kAudioUnitErr_InvalidPropertyValue;
    if (auto* data = CF::CFCast<CF::CFData>(dictionary->GetValue("data"))) {
        const std::vector<uint8_t>& bytes = data->GetBytes();
        size_t at = 0;
        while (at + 8 <= bytes.size()) {
            const uint32_t scope = GetBigEndian(&bytes[at]);
            const uint32_t count = GetBigEndian(&bytes[at + 4]);
            at += 8;
            // The stored count is also bounded by the bytes present. With 20 bytes and a count of
            // 2, one pair is read and the 4 left over are ignored.
            for (uint32_t i = 0; i < count && at + 8 <= bytes.size(); ++i, at += 8) {
                const uint32_t id = GetBigEndian(&bytes[at]);
                const uint32_t raw = GetBigEndian(&bytes[at + 4]);
                AudioUnitParameterValue value = 0.0f;
                std::memcpy(&value, &raw, sizeof value);
                // Pairs of other scopes and unknown ids are still stepped over, which keeps the
                // position right for the next block's header.
                if (scope == kAudioUnitScope_Global && id < GetParameterCount())
                    (void)SetParameter(id, kAudioUnitScope_Global, 0, value, 0);
            }
        }
    }
    // Negative preset numbers mean a user preset in Audio Units, hence -1. Without a name the
    // current preset stays.
    if (auto* name = CF::CFCast<CF::CFString>(dictionary->GetValue("name")))
        SetAFactoryPresetAsCurrent(AUPreset{-1, name});
    return noErr;
}

} // namespace Vesk::Platform::AU
