// The property face of the plug: parameter texts, offline rendering, MIDI output, the plug-in
// GUI's address, the private extension, factory presets and the saved state.
#include <cstring>
#include <string>

#include "audio/plugin/PluginIdentifiers.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "platform/audiounit/CAUError.h"
#include "plugins/au/CAUPlug.h"
#include "plugins/au/CAUViewFactory.h"

namespace VeskExt::AUPlugin {

namespace AU = Vesk::Platform::AU;
using AU::AudioUnitPropertyID;
using AU::OSStatus;
namespace CF = Vesk::Platform::CF;
namespace Identifiers = Vesk::Audio::Plugin::Identifiers;

namespace {

constexpr OSStatus kBundleNotFound = -43;

// Offsets from kAUExtensionBase. They go to the internals' HandleExtension as they are, so they
// must keep the numbering that handler uses.
enum : uint32_t {
    kExtensionVersion = 0,
    kExtensionHostVersion = 1,
    kExtensionBeginChange = 2,
    kExtensionEndChange = 3,
    kExtensionZoom = 4,
    kExtensionBypass = 5,
};

bool IsExtension(AudioUnitPropertyID id)
{
    return id >= Identifiers::kAUExtensionBase && id < Identifiers::kAUExtensionBase + Identifiers::kAUExtensionCount;
}

// The type of the value alone decides how many bytes are written, so it must match the size
// GetPropertyInfo reports for the property. Copying bytes also makes no demand on the alignment of
// the host's buffer.
template <class T>
void Put(void* data, const T& value)
{
    std::memcpy(data, &value, sizeof(T));
}

} // namespace

// Size and direction of each extension request. The read-only pair here must stay the same pair
// that ReadExtension accepts and WriteExtension refuses; the other requests can be written but not
// read.
OSStatus CAUPlug::ExtensionInfo(AudioUnitPropertyID id, uint32_t& size, bool& writable) const
{
    const uint32_t index = id - Identifiers::kAUExtensionBase;
    writable = true;
    switch (index) {
    case kExtensionVersion:
    case kExtensionBypass:
        size = 4;
        writable = false;
        return AU::noErr;
    case kExtensionHostVersion: size = 4; return AU::noErr;
    case kExtensionBeginChange:
    case kExtensionEndChange: size = 1; return AU::noErr;
    case kExtensionZoom: size = 8; return AU::noErr;
    default: return AU::kAudioUnitErr_InvalidProperty;
    }
}

OSStatus CAUPlug::ReadExtension(AudioUnitPropertyID id, void* data, uint32_t size)
{
    const uint32_t index = id - Identifiers::kAUExtensionBase;
    if (index != kExtensionVersion && index != kExtensionBypass)
        return AU::kAudioUnitErr_InvalidProperty;
    // The handler takes the length by pointer, hence the local copy; what it leaves there is not
    // passed back to the host. A result of zero means the request was refused.
    auto length = static_cast<int32_t>(size);
    return GetInternals().HandleExtension(static_cast<int32_t>(index), data, &length) != 0 ? AU::noErr
                                                                                           : AU::kAudioUnitErr_InvalidProperty;
}

OSStatus CAUPlug::WriteExtension(AudioUnitPropertyID id, const void* data, uint32_t size)
{
    const uint32_t index = id - Identifiers::kAUExtensionBase;
    // The subtraction is unsigned, so an id below the base would wrap to a large index and be
    // refused here as well.
    if (index == kExtensionVersion || index == kExtensionBypass || index >= Identifiers::kAUExtensionCount)
        return AU::kAudioUnitErr_InvalidProperty;
    // The handler copies out of the data but never writes it for these requests.
    auto length = static_cast<int32_t>(size);
    return GetInternals().HandleExtension(static_cast<int32_t>(index), const_cast<void*>(data), &length) != 0
               ? AU::noErr
               : AU::kAudioUnitErr_InvalidPropertyValue;
}

OSStatus CAUPlug::GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, uint32_t& size,
                                  bool& writable)
{
    // The plug answers its own properties in the global scope; other scopes and unknown ids go on
    // to the base. GetProperty and SetProperty follow the same pattern, so a new property needs
    // its case in each of them that applies.
    if (scope == AU::kAudioUnitScope_Global) {
        writable = false;
        switch (id) {
        case AU::kAudioUnitProperty_CocoaUI: size = sizeof(AU::AudioUnitCocoaViewInfo); return AU::noErr;
        case AU::kAudioUnitProperty_ParameterStringFromValue:
            size = sizeof(AU::AudioUnitParameterStringFromValue);
            // For the two text properties the element stands for a parameter id: with 5
            // parameters, elements 0 to 4 pass. The reads in GetProperty take the id from the
            // request structure instead.
            return element < GetParameterCount() ? AU::noErr : AU::kAudioUnitErr_InvalidElement;
        case AU::kAudioUnitProperty_ParameterValueFromString:
            size = sizeof(AU::AudioUnitParameterValueFromString);
            return element < GetParameterCount() ? AU::noErr : AU::kAudioUnitErr_InvalidElement;
        case AU::kAudioUnitProperty_OfflineRender:
            size = 4;
            writable = true;
            return AU::noErr;
        case AU::kAudioUnitProperty_MIDIOutputCallbackInfo: size = sizeof(CF::CFTypeRef); return AU::noErr;
        case AU::kAudioUnitProperty_MIDIOutputCallback:
            size = sizeof(AU::AUMIDIOutputCallbackStruct);
            writable = true;
            return AU::noErr;
        case AU::kMusicDeviceProperty_InstrumentCount: size = 4; return AU::noErr;
        case kPluginGUIProperty: size = sizeof(void*); return AU::noErr;
        case Identifiers::kAUExtensionsProperty: size = 4; return AU::noErr;
        default:
            if (IsExtension(id))
                return ExtensionInfo(id, size, writable);
            break;
        }
    }
    return CAUMIDIEffectBase::GetPropertyInfo(id, scope, element, size, writable);
}

OSStatus CAUPlug::GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, void* data, uint32_t size)
{
    if (scope == AU::kAudioUnitScope_Global) {
        switch (id) {
        case AU::kAudioUnitProperty_CocoaUI: {
            AU::AudioUnitCocoaViewInfo info{};
            if (!GetCocoaViewInfo(info))
                return kBundleNotFound;
            Put(data, info);
            return AU::noErr;
        }
        case AU::kAudioUnitProperty_ParameterStringFromValue: {
            // The host's buffer is both request and answer: it is copied in, completed and copied
            // back, so the host's own fields survive. A null inValue asks for the text of the
            // current value. The string is new and passes to the host with the structure.
            AU::AudioUnitParameterStringFromValue request{};
            std::memcpy(&request, data, sizeof request);
            request.outString = GetParameterText(request.inParamID, request.inValue);
            if (request.outString == nullptr)
                return AU::kAudioUnitErr_InvalidElement;
            Put(data, request);
            return AU::noErr;
        }
        case AU::kAudioUnitProperty_ParameterValueFromString: {
            AU::AudioUnitParameterValueFromString request{};
            std::memcpy(&request, data, sizeof request);
            // ParseParameterText returns false both for an unknown id and for text it can't read,
            // so the id is tested first to give the host a different error for each.
            if (Adapter(request.inParamID) == nullptr)
                return AU::kAudioUnitErr_InvalidElement;
            if (!ParseParameterText(request.inParamID, request.inString, request.outValue))
                return AU::kAudioUnitErr_InvalidPropertyValue;
            Put(data, request);
            return AU::noErr;
        }
        case AU::kAudioUnitProperty_OfflineRender: Put(data, static_cast<uint32_t>(m_offline ? 1 : 0)); return AU::noErr;
        case AU::kAudioUnitProperty_MIDIOutputCallbackInfo: {
            auto* names = new CF::CFArray;
            AU::CFStringRef name = CF::StringCreateWithUTF8("MIDI Out");
            names->Append(name);
            // The local reference to the name is given up once the array has it. The array itself
            // is not released here, as its reference passes to the host.
            CF::Release(name);
            Put(data, static_cast<CF::CFTypeRef>(names));
            return AU::noErr;
        }
        // The pointer is stored as void*, so the reader has to cast it back to exactly the pointer
        // type GetCustomGUI returns.
        case kPluginGUIProperty: Put(data, static_cast<void*>(GetInternals().GetCustomGUI())); return AU::noErr;
        case Identifiers::kAUExtensionsProperty: Put(data, Identifiers::kAUExtensionsProperty); return AU::noErr;
        default:
            if (IsExtension(id))
                return ReadExtension(id, data, size);
            break;
        }
    }
    return CAUMIDIEffectBase::GetProperty(id, scope, element, data, size);
}

OSStatus CAUPlug::SetOfflineRender(const void* data, uint32_t size)
{
    // Null data counts as nothing to set: the call succeeds and the mode stays as it is.
    if (data == nullptr)
        return AU::noErr;
    uint32_t value = 0;
    if (size < sizeof value)
        return AU::kAudioUnitErr_InvalidPropertyValue;
    std::memcpy(&value, data, sizeof value);
    const bool offline = value != 0;
    // Setting the mode it already has returns early and spares the core another Prepare.
    if (offline == m_offline)
        return AU::noErr;
    // The flag is stored before Prepare runs, so the new mode is already in place there. While the
    // unit is not initialized, storing it is all that happens.
    m_offline = offline;
    if (!IsInitialized())
        return AU::noErr;
    // Preparing the core for the other mode can change m_latency, so the old value is kept for
    // comparison. Going from 0 to 512 samples, say, notifies the host; an equal value sends
    // nothing from here.
    const int latency = m_latency;
    Prepare(FindIOConfiguration());
    if (m_latency != latency)
        PropertyChanged(AU::kAudioUnitProperty_Latency, AU::kAudioUnitScope_Global, 0);
    return AU::noErr;
}

OSStatus CAUPlug::SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, const void* data,
                              uint32_t size)
{
    if (scope == AU::kAudioUnitScope_Global) {
        if (id == AU::kAudioUnitProperty_OfflineRender)
            return SetOfflineRender(data, size);
        if (id == AU::kAudioUnitProperty_MIDIOutputCallback) {
            // The structure must come whole. A host that wants the callback off again can send one
            // with null members, the state m_midiOut starts in.
            if (size != sizeof(AU::AUMIDIOutputCallbackStruct) || data == nullptr)
                return AU::kAudioUnitErr_InvalidParameter;
            std::memcpy(&m_midiOut, data, sizeof m_midiOut);
            return AU::noErr;
        }
        if (IsExtension(id))
            return WriteExtension(id, data, size);
    }
    return CAUMIDIEffectBase::SetProperty(id, scope, element, data, size);
}

OSStatus CAUPlug::GetPresets(CF::CFTypeRef* out) const
{
    // Without a place for the array the call still succeeds, so a host can ask whether presets are
    // supported without having one built.
    if (out == nullptr)
        return AU::noErr;
    // The cast is needed because GetInternals is not const; the presets are only counted and named
    // here.
    auto& presets = const_cast<CAUPlug*>(this)->GetInternals().GetPresets();
    auto* array = new CF::CFArray;
    for (int i = 0; i < presets.GetCount(); ++i) {
        const char* text = presets.GetAt(i).GetName();
        AU::CFStringRef name = CF::StringCreateWithUTF8(text != nullptr ? text : "");
        // The position in the list serves as the preset number, which the host hands back to
        // NewFactoryPresetSet. Reordering the core's presets therefore changes what a number
        // selects.
        auto* item = new AU::AUPresetItem(i, name);
        array->Append(item);
        // Both local references are dropped after the item has joined the array; the array's own
        // reference goes to the caller.
        CF::Release(item);
        CF::Release(name);
    }
    *out = array;
    return AU::noErr;
}

void CAUPlug::RecordUndoStep()
{
    GetInternals().GetUndoHistory().AddStep();
}

OSStatus CAUPlug::NewFactoryPresetSet(const AU::AUPreset& preset)
{
    auto& presets = GetInternals().GetPresets();
    // Numbers outside the list, negative ones included, are refused before GetAt is reached.
    if (preset.presetNumber < 0 || preset.presetNumber >= presets.GetCount())
        return AU::kAudioUnitErr_InvalidProperty;
    Vesk::Audio::Plugin::IPreset& chosen = presets.GetAt(preset.presetNumber);
    (void)chosen.Load();
    // The step is added after the load, so that it follows the change it stands for.
    RecordUndoStep();
    const char* text = chosen.GetName();
    AU::CFStringRef name = CF::StringCreateWithUTF8(text != nullptr ? text : "");
    SetAFactoryPresetAsCurrent(AU::AUPreset{preset.presetNumber, name});
    // The name must live until the base has taken the preset, so it is released after that call.
    CF::Release(name);
    return AU::noErr;
}

// The base makes the document and the core's state is added to it under kStateKey. If the core
// can't be serialized or printed, the host still gets the base's document and a success status.
OSStatus CAUPlug::SaveState(CF::CFTypeRef* out)
{
    const OSStatus status = CAUMIDIEffectBase::SaveState(out);
    if (status != AU::noErr)
        return status;
    auto* dictionary = CF::CFCast<CF::CFDictionary>(*out);
    Vesk::Serialization::CXmlDataObject document(kStateRoot, Vesk::Serialization::CXmlDataObject::eAttributeMode);
    if (dictionary == nullptr || !m_plugin->Serialize(document))
        return AU::noErr;
    char* printed = nullptr;
    if (!document.SaveToText(printed) || printed == nullptr)
        return AU::noErr;
    const size_t length = std::strlen(printed);
    // The text and its terminating zero.
    auto* data = new CF::CFData(std::vector<uint8_t>(printed, printed + length + 1));
    // The vector holds its own copy by now, so the printed text can be freed.
    delete[] printed;
    dictionary->SetValue(kStateKey, data);
    CF::Release(data);
    return AU::noErr;
}

OSStatus CAUPlug::RestoreState(CF::CFTypeRef state)
{
    // The base restores its part first; if it fails, the core is left untouched.
    const OSStatus status = CAUMIDIEffectBase::RestoreState(state);
    if (status != AU::noErr)
        return status;
    auto* dictionary = CF::CFCast<CF::CFDictionary>(state);
    auto* data = dictionary != nullptr ? CF::CFCast<CF::CFData>(dictionary->GetValue(kStateKey)) : nullptr;
    // A document without the plug's key is accepted with what the base took from it, and the core
    // keeps its present state.
    if (data == nullptr)
        return AU::noErr;
    // The text must end at its terminating zero, the last byte of the data.
    const std::vector<uint8_t>& bytes = data->GetBytes();
    // The empty test has to come first, since back() needs at least one byte. The first zero must
    // also be the last byte: 'a', 'b', 0 passes, while 'a', 0, 'b', 0 finds its first zero at
    // index 1 and is ignored. Refused data leaves the core as it was, yet the call reports
    // success.
    if (bytes.empty() || bytes.size() > kMaxStateSize || bytes.back() != 0 ||
        std::memchr(bytes.data(), 0, bytes.size()) != &bytes.back())
        return AU::noErr;
    Vesk::Serialization::CXmlDataObject document(kStateRoot, Vesk::Serialization::CXmlDataObject::eAttributeMode);
    // LoadFromText gets no length, so the zero checked above is what ends the text. An undo step
    // is added only when the text loads and the core accepts it.
    if (document.LoadFromText(reinterpret_cast<const char*>(bytes.data())) && m_plugin->DeSerialize(document))
        RecordUndoStep();
    return AU::noErr;
}

} // namespace VeskExt::AUPlugin
