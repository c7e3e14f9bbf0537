// The scopes, elements, parameters, listeners and dispatch entries of our Audio Unit base; the
// standard properties are in CAUBaseProperties.cpp, rendering and the class information in
// CAUBaseRender.cpp and CAUBaseState.cpp.
#include "platform/audiounit/CAUBase.h"

#include <algorithm>

#include "platform/audiounit/CAUError.h"

namespace Vesk::Platform::AU {

// Owns the input and output elements, the parameter values and the property listeners that the
// rest of the base works on. The constructor only records the bus counts: CreateElement is
// virtual, and a call from here would not reach a unit's override, so PostConstructor makes the
// elements afterwards through CreateElements. The Dispatch entries run the virtual operations
// inside GuardedCall, which lets lookups such as Input and GetParameterValue throw CAUError
// instead of returning a code. Buffers are sized by DispatchInitialize, just before the unit's own
// Initialize.
CAUBase::CAUBase(AudioComponentInstance instance, const AudioComponentDescription& description, uint32_t inputs, uint32_t outputs)
    : m_instance(instance), m_description(description), m_initialInputs(inputs), m_initialOutputs(outputs)
{
}

// The unit owns its elements through raw pointers, so they are deleted here. The name of the
// current preset goes too, as SetAFactoryPresetAsCurrent took a reference to it.
CAUBase::~CAUBase()
{
    for (CAUElement* element : m_inputs)
        delete element;
    for (CAUElement* element : m_outputs)
        delete element;
    CF::Release(m_currentPreset.presetName);
}

CAUElement* CAUBase::CreateElement(AudioUnitScope, AudioUnitElement)
{
    return new CAUElement(MakeFloatFormat(kDefaultSampleRate, 2));
}

// Does nothing once either scope has an element, so a repeated call keeps the existing elements
// with their formats and callbacks.
void CAUBase::CreateElements()
{
    if (m_inputs.empty() && m_outputs.empty()) {
        SetBusCount(kAudioUnitScope_Input, m_initialInputs);
        SetBusCount(kAudioUnitScope_Output, m_initialOutputs);
    }
}

// Only the input and output scopes hold elements. Null for another scope, the global one included,
// tells the callers to refuse it.
std::vector<CAUElement*>* CAUBase::Scope(AudioUnitScope scope)
{
    return scope == kAudioUnitScope_Input ? &m_inputs : scope == kAudioUnitScope_Output ? &m_outputs : nullptr;
}

const std::vector<CAUElement*>* CAUBase::Scope(AudioUnitScope scope) const
{
    return scope == kAudioUnitScope_Input ? &m_inputs : scope == kAudioUnitScope_Output ? &m_outputs : nullptr;
}

// Shrinking deletes from the back, so the remaining elements keep their indexes, and pointers to
// the deleted ones become invalid. Growing from 1 to 3 creates elements 1 and 2, both with element
// 0's format; growing from 0 leaves the first one with the format CreateElement gave it.
void CAUBase::SetBusCount(AudioUnitScope scope, uint32_t count)
{
    std::vector<CAUElement*>* elements = Scope(scope);
    if (elements == nullptr)
        throw CAUError(kAudioUnitErr_InvalidScope);
    while (elements->size() > count) {
        delete elements->back();
        elements->pop_back();
    }
    while (elements->size() < count) {
        const auto index = static_cast<AudioUnitElement>(elements->size());
        CAUElement* element = CreateElement(scope, index);
        if (!elements->empty())
            element->SetStreamFormat(elements->front()->GetStreamFormat());
        elements->push_back(element);
    }
}

// The global scope counts as one element although no CAUElement stands behind it:
// GetElement(kAudioUnitScope_Global, 0) still returns null.
uint32_t CAUBase::GetBusCount(AudioUnitScope scope) const
{
    const std::vector<CAUElement*>* elements = Scope(scope);
    return elements != nullptr ? static_cast<uint32_t>(elements->size()) : (scope == kAudioUnitScope_Global ? 1u : 0u);
}

CAUElement* CAUBase::GetElement(AudioUnitScope scope, AudioUnitElement element) const
{
    const std::vector<CAUElement*>* elements = Scope(scope);
    return elements != nullptr && element < elements->size() ? (*elements)[element] : nullptr;
}

// For callers that need the element to exist. The exception becomes the call's result code in the
// Dispatch entry, so they need no check of their own.
CAUElement& CAUBase::Input(AudioUnitElement element) const
{
    CAUElement* found = GetElement(kAudioUnitScope_Input, element);
    if (found == nullptr)
        throw CAUError(kAudioUnitErr_InvalidElement);
    return *found;
}

CAUElement& CAUBase::Output(AudioUnitElement element) const
{
    CAUElement* found = GetElement(kAudioUnitScope_Output, element);
    if (found == nullptr)
        throw CAUError(kAudioUnitErr_InvalidElement);
    return *found;
}

// Also resets values already set, as assign overwrites the whole store. A parameter's ID is its
// index: after a count of 4 the valid IDs are 0 to 3, and 4 throws kAudioUnitErr_InvalidParameter.
void CAUBase::UseIndexedParameters(uint32_t count)
{
    m_parameters.assign(count, 0.0f);
}

AudioUnitParameterValue CAUBase::GetParameterValue(AudioUnitParameterID id) const
{
    if (id >= m_parameters.size())
        throw CAUError(kAudioUnitErr_InvalidParameter);
    return m_parameters[id];
}

void CAUBase::SetParameterValue(AudioUnitParameterID id, AudioUnitParameterValue value)
{
    if (id >= m_parameters.size())
        throw CAUError(kAudioUnitErr_InvalidParameter);
    m_parameters[id] = value;
}

double CAUBase::GetSampleRate() const
{
    if (!m_outputs.empty())
        return m_outputs.front()->GetStreamFormat().mSampleRate;
    if (!m_inputs.empty())
        return m_inputs.front()->GetStreamFormat().mSampleRate;
    return kDefaultSampleRate;
}

// Walks by index because a listener may add another one from its callback, and the growing vector
// would invalidate iterators. Listeners are matched by property alone; scope and element are only
// passed on to them.
void CAUBase::PropertyChanged(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element)
{
    for (size_t i = 0; i < m_listeners.size(); ++i)
        if (m_listeners[i].id == id)
            m_listeners[i].proc(m_listeners[i].userData, m_instance, id, scope, element);
}

// Passes element on as the bus number for the pull. An index with no input element throws rather
// than returning a code.
OSStatus CAUBase::PullInput(AudioUnitElement element, AudioUnitRenderActionFlags& flags, const AudioTimeStamp& timeStamp,
                            uint32_t frames)
{
    return Input(element).PullInput(flags, timeStamp, element, frames);
}

void CAUBase::SetAFactoryPresetAsCurrent(const AUPreset& preset)
{
    // Retain comes before release: if the new name is the string already held, releasing first
    // could free it while it is still needed.
    CF::Retain(preset.presetName);
    CF::Release(m_currentPreset.presetName);
    m_currentPreset = preset;
}

OSStatus CAUBase::Reset(AudioUnitScope, AudioUnitElement)
{
    return noErr;
}

// A unit with parameters overrides this to describe them; until then the host gets an error for
// each ID, even one that has a stored value.
OSStatus CAUBase::GetParameterInfo(AudioUnitScope, AudioUnitParameterID, AudioUnitParameterInfo&)
{
    return kAudioUnitErr_InvalidParameter;
}

OSStatus CAUBase::GetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement, AudioUnitParameterValue& value)
{
    if (scope != kAudioUnitScope_Global)
        return kAudioUnitErr_InvalidScope;
    value = GetParameterValue(id);
    return noErr;
}

// The last argument, the offset within the render slice, is not used here: the value is stored at
// once. A unit that wants changes at an exact frame overrides this.
OSStatus CAUBase::SetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement, AudioUnitParameterValue value,
                               uint32_t)
{
    if (scope != kAudioUnitScope_Global)
        return kAudioUnitErr_InvalidScope;
    SetParameterValue(id, value);
    return noErr;
}

// This error makes StandardPropertyInfo report the factory preset property as unsupported, since
// it calls GetPresets with null to ask whether there are any.
OSStatus CAUBase::GetPresets(CF::CFTypeRef*) const
{
    return kAudioUnitErr_InvalidProperty;
}

OSStatus CAUBase::NewFactoryPresetSet(const AUPreset&)
{
    return kAudioUnitErr_InvalidProperty;
}

uint32_t CAUBase::SupportedNumChannels(const AUChannelInfo** table)
{
    if (table != nullptr)
        *table = nullptr;
    return 0;
}

// Reached from SetStreamFormat after its checks. An override can refuse the format by returning an
// error, in which case no listener is told.
OSStatus CAUBase::ChangeStreamFormat(AudioUnitScope scope, AudioUnitElement element, const AudioStreamBasicDescription&,
                                     const AudioStreamBasicDescription& format)
{
    CAUElement* target = GetElement(scope, element);
    if (target == nullptr)
        return kAudioUnitErr_InvalidElement;
    target->SetStreamFormat(format);
    return noErr;
}

void CAUBase::AllocateElementBuffers()
{
    for (CAUElement* element : m_inputs)
        element->AllocateBuffers(m_maxFrames);
    for (CAUElement* element : m_outputs)
        element->AllocateBuffers(m_maxFrames);
}

// A second call succeeds without running Initialize again. Buffers are allocated first, so the
// unit's Initialize finds them at the current maximum slice size. If it fails, m_initialized stays
// false and the host may try again.
OSStatus CAUBase::DispatchInitialize() noexcept
{
    return GuardedCall([&] {
        if (m_initialized)
            return noErr;
        AllocateElementBuffers();
        const OSStatus status = Initialize();
        m_initialized = status == noErr;
        return status;
    });
}

OSStatus CAUBase::DispatchUninitialize() noexcept
{
    return GuardedCall([&] {
        if (m_initialized) {
            // Cleared before Cleanup, so the unit already counts as uninitialized while it cleans
            // up, and stays so if Cleanup throws.
            m_initialized = false;
            Cleanup();
        }
        return noErr;
    });
}

OSStatus CAUBase::DispatchGetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                                       AudioUnitParameterValue* outValue) noexcept
{
    if (outValue == nullptr)
        return kAudio_ParamError;
    return GuardedCall([&] { return GetParameter(id, scope, element, *outValue); });
}

OSStatus CAUBase::DispatchSetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                                       AudioUnitParameterValue value, uint32_t offset) noexcept
{
    return GuardedCall([&] { return SetParameter(id, scope, element, value, offset); });
}

OSStatus CAUBase::DispatchReset(AudioUnitScope scope, AudioUnitElement element) noexcept
{
    return GuardedCall([&] { return Reset(scope, element); });
}

// The same triple can be registered more than once and is then called once per entry; each removal
// takes away one entry.
OSStatus CAUBase::DispatchAddPropertyListener(AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc, void* userData) noexcept
{
    if (proc == nullptr)
        return kAudio_ParamError;
    return GuardedCall([&] {
        m_listeners.push_back({id, proc, userData});
        return noErr;
    });
}

OSStatus CAUBase::DispatchRemovePropertyListener(AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc,
                                                 void* userData) noexcept
{
    const auto it = std::find_if(m_listeners.begin(), m_listeners.end(), [&](const CListener& listener) {
        return listener.id == id && listener.proc == proc && listener.userData == userData;
    });
    // Removing a listener that was not registered is not an error.
    if (it != m_listeners.end())
        m_listeners.erase(it);
    return noErr;
}

} // namespace Vesk::Platform::AU
