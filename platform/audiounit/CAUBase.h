#pragma once
// Our small base of an Audio Unit: the scopes with their elements and stream formats, the global
// parameter store, the standard properties and their listeners, the render entry with its frame
// check, input pulls, the class information (saved state) and factory presets. A unit derives
// from it (usually through CAUMIDIEffectBase) and overrides the virtual operations it answers
// itself; the plug-in dispatch (AUPlugInDispatch.h) calls the Dispatch... entries, which turn
// every exception into the call's result code.
//
// Property, parameter and set-up calls come from the host's threads; DispatchRender,
// DispatchSetParameter and the MIDI entries from its render thread, which allocates nothing.
#include <vector>

#include "platform/audiounit/CAUElement.h"

namespace Vesk::Platform::AU {

class CAUMIDIBase;

class CAUBase {
public:
    static constexpr uint32_t kDefaultMaxFramesPerSlice = 1156;
    static constexpr double kDefaultSampleRate = 44100.0;

    CAUBase(AudioComponentInstance instance, const AudioComponentDescription& description, uint32_t inputs, uint32_t outputs);
    virtual ~CAUBase();
    CAUBase(const CAUBase&) = delete;
    CAUBase& operator=(const CAUBase&) = delete;

    // Runs once after construction: makes the elements.
    virtual void PostConstructor() { CreateElements(); }
    // The MIDI face of a unit that has one (null here).
    virtual CAUMIDIBase* GetMIDIBase() { return nullptr; }

    // The entries of the plug-in dispatch; none lets an exception out.
    OSStatus DispatchInitialize() noexcept;
    OSStatus DispatchUninitialize() noexcept;
    OSStatus DispatchGetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, uint32_t* outSize,
                                     Boolean* outWritable) noexcept;
    OSStatus DispatchGetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, void* outData,
                                 uint32_t* ioSize) noexcept;
    OSStatus DispatchSetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, const void* inData,
                                 uint32_t inSize) noexcept;
    OSStatus DispatchGetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                                  AudioUnitParameterValue* outValue) noexcept;
    OSStatus DispatchSetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                                  AudioUnitParameterValue value, uint32_t offset) noexcept;
    OSStatus DispatchReset(AudioUnitScope scope, AudioUnitElement element) noexcept;
    OSStatus DispatchAddPropertyListener(AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc, void* userData) noexcept;
    OSStatus DispatchRemovePropertyListener(AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc, void* userData) noexcept;
    OSStatus DispatchRender(AudioUnitRenderActionFlags* ioFlags, const AudioTimeStamp* timeStamp, uint32_t bus, uint32_t frames,
                            AudioBufferList* ioData) noexcept;

    // What a unit overrides.
    virtual uint32_t Version() { return 0; }
    virtual OSStatus Initialize() { return noErr; }
    virtual void Cleanup() {}
    virtual OSStatus Reset(AudioUnitScope scope, AudioUnitElement element);
    virtual OSStatus GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, uint32_t& size,
                                     bool& writable);
    virtual OSStatus GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, void* data,
                                 uint32_t size);
    virtual OSStatus SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, const void* data,
                                 uint32_t size);
    virtual OSStatus GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id, AudioUnitParameterInfo& info);
    virtual OSStatus GetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                                  AudioUnitParameterValue& value);
    virtual OSStatus SetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                                  AudioUnitParameterValue value, uint32_t offset);
    // Renders output element bus for frames frames (its buffer is prepared).
    virtual OSStatus RenderBus(AudioUnitRenderActionFlags& flags, const AudioTimeStamp& timeStamp, uint32_t bus, uint32_t frames);
    // The class information: a new dictionary in *out ("version", "type", "subtype",
    // "manufacturer", "data" with the global parameters, "name" of the current preset).
    virtual OSStatus SaveState(CF::CFTypeRef* out);
    virtual OSStatus RestoreState(CF::CFTypeRef state);
    // Factory presets: a new array of AUPresetItem in *out (null: only whether there are any).
    virtual OSStatus GetPresets(CF::CFTypeRef* out) const;
    virtual OSStatus NewFactoryPresetSet(const AUPreset& preset);
    virtual bool BusCountWritable(AudioUnitScope) { return false; }
    virtual bool StreamFormatWritable(AudioUnitScope, AudioUnitElement) { return !IsInitialized(); }
    // The supported channel pairs and their count (0: any).
    virtual uint32_t SupportedNumChannels(const AUChannelInfo** table);
    virtual OSStatus ChangeStreamFormat(AudioUnitScope scope, AudioUnitElement element,
                                        const AudioStreamBasicDescription& previous, const AudioStreamBasicDescription& format);
    virtual double GetLatency() { return 0.0; }
    virtual double GetTailTime() { return 0.0; }
    virtual bool SupportsTail() { return false; }
    // Makes an element of a scope (a unit may give its own kind).
    virtual CAUElement* CreateElement(AudioUnitScope scope, AudioUnitElement element);

    // Services for the unit.
    void CreateElements();
    // Changes the number of elements of the input or output scope (new ones take element 0's format).
    void SetBusCount(AudioUnitScope scope, uint32_t count);
    [[nodiscard]] uint32_t GetBusCount(AudioUnitScope scope) const;
    [[nodiscard]] CAUElement* GetElement(AudioUnitScope scope, AudioUnitElement element) const;
    // The element, or throws kAudioUnitErr_InvalidElement.
    [[nodiscard]] CAUElement& Input(AudioUnitElement element) const;
    [[nodiscard]] CAUElement& Output(AudioUnitElement element) const;
    // Global parameters 0 .. count-1 (values start at 0).
    void UseIndexedParameters(uint32_t count);
    [[nodiscard]] uint32_t GetParameterCount() const { return static_cast<uint32_t>(m_parameters.size()); }
    [[nodiscard]] AudioUnitParameterValue GetParameterValue(AudioUnitParameterID id) const;
    void SetParameterValue(AudioUnitParameterID id, AudioUnitParameterValue value);
    [[nodiscard]] bool IsInitialized() const { return m_initialized; }
    [[nodiscard]] uint32_t GetMaxFramesPerSlice() const { return m_maxFrames; }
    // The sample rate of output element 0 (or of input element 0, or the default).
    [[nodiscard]] double GetSampleRate() const;
    [[nodiscard]] const AudioTimeStamp& GetCurrentRenderTime() const { return m_renderTime; }
    void SetCurrentRenderTime(const AudioTimeStamp& timeStamp) { m_renderTime = timeStamp; }
    [[nodiscard]] const HostCallbackInfo& GetHostCallbacks() const { return m_hostCallbacks; }
    // Tells the listeners of id.
    void PropertyChanged(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element);
    // Pulls input element element for the render.
    OSStatus PullInput(AudioUnitElement element, AudioUnitRenderActionFlags& flags, const AudioTimeStamp& timeStamp,
                       uint32_t frames);
    // Takes preset (its name retained) as the current preset.
    void SetAFactoryPresetAsCurrent(const AUPreset& preset);
    [[nodiscard]] const AUPreset& GetCurrentPreset() const { return m_currentPreset; }
    [[nodiscard]] AudioComponentInstance GetComponentInstance() const { return m_instance; }
    [[nodiscard]] const AudioComponentDescription& GetComponentDescription() const { return m_description; }

private:
    struct CListener {
        AudioUnitPropertyID id;
        AudioUnitPropertyListenerProc proc;
        void* userData;
    };

    [[nodiscard]] std::vector<CAUElement*>* Scope(AudioUnitScope scope);
    [[nodiscard]] const std::vector<CAUElement*>* Scope(AudioUnitScope scope) const;
    [[nodiscard]] OSStatus StandardPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                                uint32_t& size, bool& writable);
    [[nodiscard]] OSStatus ElementPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                               uint32_t& size, bool& writable);
    [[nodiscard]] OSStatus SetMaxFramesPerSlice(const void* data, uint32_t size);
    [[nodiscard]] OSStatus SetStreamFormat(AudioUnitScope scope, AudioUnitElement element, const void* data, uint32_t size);
    [[nodiscard]] OSStatus SetSampleRate(AudioUnitScope scope, AudioUnitElement element, const void* data, uint32_t size);
    [[nodiscard]] OSStatus WriteParameterList(void* data, uint32_t size) const;
    void AllocateElementBuffers();

    AudioComponentInstance m_instance;
    AudioComponentDescription m_description;
    uint32_t m_initialInputs;
    uint32_t m_initialOutputs;
    std::vector<CAUElement*> m_inputs;
    std::vector<CAUElement*> m_outputs;
    std::vector<AudioUnitParameterValue> m_parameters;
    std::vector<CListener> m_listeners;
    HostCallbackInfo m_hostCallbacks{};
    AudioTimeStamp m_renderTime{};
    AUPreset m_currentPreset{-1, nullptr};
    uint32_t m_maxFrames = kDefaultMaxFramesPerSlice;
    bool m_initialized = false;
};

} // namespace Vesk::Platform::AU
