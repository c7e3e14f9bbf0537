/*
 * Lets a test build an audio system in memory by adding sub-systems and then devices to them,
 * which the code under test sees through the audio interfaces. Sessions open through the
 * sub-system: it notes the request first and then grants or refuses it, so a refused opening
 * leaves its trace too. A granted one yields a new session whose callbacks, buffers and clock the
 * test reaches through lastSession. The fakes are owned by unique_ptr and shown through parallel
 * lists of plain pointers, so adding one must touch both.
 */
#pragma once
// An audio system of fakes for the standalone engine's tests: sub-systems of named devices with
// channel counts, and sessions that record how they were opened and that a test drives block
// by block (no thread of their own).
#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/io/IAudioSystem.h"

namespace Vesk::TestSupport::Standalone {

class CFakeSubSystem;

// Start and Stop only flip the running flag and call no callback. To run a block, a test takes the
// stored callback and the channel buffers and makes the call itself.
class CFakeSession : public Audio::IO::IAudioSession {
public:
    // Makes one stream per channel, each resized to bufferSize: 2 inputs, 1 output and 256 give
    // three streams of that size. The counts must not be negative, since the cast to size_t would
    // turn -1 into a huge number.
    CFakeSession(int inputs, int outputs, int bufferSize, double rate)
        : m_inputs(static_cast<size_t>(inputs)), m_outputs(static_cast<size_t>(outputs)), m_bufferSize(bufferSize), m_rate(rate)
    {
        for (auto& s : m_inputs)
            s.Resize(bufferSize);
        for (auto& s : m_outputs)
            s.Resize(bufferSize);
    }
    double GetTime() override { return time; }
    int32_t GetInputChannelCount() const override { return static_cast<int32_t>(m_inputs.size()); }
    int32_t GetOutputChannelCount() const override { return static_cast<int32_t>(m_outputs.size()); }
    void SetAudioCallback(Audio::IO::IAudioIOCallback* callback) override { m_callback = callback; }
    void SetEventsCallback(Audio::IO::IAudioSessionEventsCallback* callback) override { events = callback; }
    bool Start() override { return running = true; }
    bool Stop() override
    {
        running = false;
        return true;
    }
    bool Abort() override { return Stop(); }
    bool IsRunning() const override { return running; }
    double GetSampleRate() const override { return m_rate; }
    double GetInputLatency() const override { return 0.001; }
    double GetOutputLatency() const override { return 0.002; }
    int32_t GetBufferSize() const override { return m_bufferSize; }
    System::CWorkgroupHandle GetWorkgroup() const override { return {}; }
    double GetCPULoad() const override { return 0.0; }

    Audio::IO::IAudioIOCallback* GetCallback() const { return m_callback; }
    std::vector<Audio::DSP::CDynamicAudioStream>& Inputs() { return m_inputs; }
    std::vector<Audio::DSP::CDynamicAudioStream>& Outputs() { return m_outputs; }

    bool running = false;
    double time = 0.0;
    Audio::IO::IAudioSessionEventsCallback* events = nullptr;

private:
    std::vector<Audio::DSP::CDynamicAudioStream> m_inputs;
    std::vector<Audio::DSP::CDynamicAudioStream> m_outputs;
    int m_bufferSize;
    double m_rate;
    Audio::IO::IAudioIOCallback* m_callback = nullptr;
};

// What the last opening asked for.
struct COpenRecord {
    std::string input;
    std::string output;
    int bufferSize = 0;
    int inputs = 0;
    int outputs = 0;
    double rate = 0.0;
    // Counts every request, while the fields above hold only the latest: one granted and one
    // refused opening leave 2 here.
    int count = 0;
};

class CFakeDevice : public Audio::IO::IAudioDevice {
public:
    CFakeDevice(std::string name, int inputs, int outputs, CFakeSubSystem* owner, int index)
        : m_name(std::move(name)), m_inputs(inputs), m_outputs(outputs), m_owner(owner), m_index(index)
    {
    }
    bool IsNetworkDevice() override { return false; }
    const char* GetName() const override { return m_name.c_str(); }
    int32_t GetIndex() const override { return m_index; }
    Audio::IO::IAudioSubSystem* GetSubSystem() const override;
    int32_t GetInputChannelCount() const override { return m_inputs; }
    const char* GetInputChannelName(int32_t) const override { return nullptr; }
    int32_t GetOutputChannelCount() const override { return m_outputs; }
    const char* GetOutputChannelName(int32_t) const override { return nullptr; }
    bool HasSettingsDialog() const override { return false; }
    void ShowSettingsDialog(void*) override {}
    bool HasPreferredBufferSize() const override { return false; }
    int32_t GetPreferredBufferSize() const override { return 0; }
    // Accepts 44100 even when the sub-system's onlyRate is 48000, because the device does not ask
    // its owner.
    bool IsSampleRateSupported(double rate) override { return rate > 0.0; }
    Audio::IO::IAudioSession* OpenSession(int32_t, int32_t, int32_t, double) override { return nullptr; }
    Serialization::ISerializable* GetSettings() override { return nullptr; }
    Core::IEventProvider* GetSettingsChangedEvent() override { return nullptr; }

private:
    std::string m_name;
    int m_inputs;
    int m_outputs;
    CFakeSubSystem* m_owner;
    int m_index;
};

class CFakeSubSystem : public Audio::IO::IAudioSubSystem {
public:
    explicit CFakeSubSystem(std::string name, bool differentDevices = true)
        : m_name(std::move(name)), m_different(differentDevices)
    {
    }
    // The reference stays valid when more devices are added, since the vector moves only the
    // owning pointers.
    CFakeDevice& AddDevice(const std::string& name, int inputs, int outputs)
    {
        // The size is read before the new element is in, so the index equals the place in the
        // list: 0 for the first device, 1 for the second.
        m_devices.push_back(std::make_unique<CFakeDevice>(name, inputs, outputs, this, static_cast<int>(m_devices.size())));
        m_list.items.push_back(m_devices.back().get());
        return *m_devices.back();
    }
    const char* GetName() const override { return m_name.c_str(); }
    Containers::IVector<Audio::IO::IAudioDevice>& GetDevices() override { return m_list; }
    bool CanUseDifferentInputAndOutputDevices() const override { return m_different; }
    bool IsSampleRateSupported(Audio::IO::IAudioDevice*, Audio::IO::IAudioDevice*, double rate) override
    {
        // The devices play no part, and the match is exact: with onlyRate at 48000, 44100 is
        // refused; with onlyRate at 0, both pass.
        return rate > 0.0 && (onlyRate == 0.0 || rate == onlyRate);
    }
    Audio::IO::IAudioSession* OpenSession(Audio::IO::IAudioDevice* input, Audio::IO::IAudioDevice* output, int32_t bufferSize,
                                          int32_t inputs, int32_t outputs, double rate) override
    {
        last.input = input != nullptr ? input->GetName() : "";
        last.output = output != nullptr ? output->GetName() : "";
        last.bufferSize = bufferSize;
        last.inputs = inputs;
        last.outputs = outputs;
        last.rate = rate;
        ++last.count;
        // As PortAudio: a stream needs a device and a rate the devices run.
        if ((input == nullptr && output == nullptr) || !IsSampleRateSupported(input, output, rate))
            return nullptr;
        // Nothing here deletes the session: it passes to the opener with the returned pointer.
        lastSession = new CFakeSession(inputs, outputs, bufferSize, rate);
        return lastSession;
    }

    COpenRecord last;
    // Follows the last granted opening; a refused one leaves it as it was. It does not own the
    // session, so it must not be used once the session is deleted.
    CFakeSession* lastSession = nullptr;
    // The one rate the sub-system runs at, as a JACK server does (0: any rate above 0).
    double onlyRate = 0.0;

private:
    // Shows a vector of plain pointers as the interface's list of references. GetAt checks no
    // bounds, so an index must lie from 0 to GetCount() - 1, and no stored pointer may be null.
    template <class T>
    struct CList : Containers::IVector<T> {
        int GetCount() const override { return static_cast<int>(items.size()); }
        const T& GetAt(int i) const override { return *items[static_cast<size_t>(i)]; }
        T& GetAt(int i) override { return *items[static_cast<size_t>(i)]; }
        std::vector<T*> items;
    };
    std::string m_name;
    bool m_different;
    std::vector<std::unique_ptr<CFakeDevice>> m_devices;
    CList<Audio::IO::IAudioDevice> m_list;

    // The audio system builds its own lists from the private CList.
    friend class CFakeAudioSystem;
};

// Stands below CFakeSubSystem because turning the pointer into its base class needs the complete
// type.
inline Audio::IO::IAudioSubSystem* CFakeDevice::GetSubSystem() const
{
    return m_owner;
}

class CFakeAudioSystem : public Audio::IO::IAudioSystem {
public:
    CFakeSubSystem& AddSubSystem(const std::string& name, bool differentDevices = true)
    {
        m_subSystems.push_back(std::make_unique<CFakeSubSystem>(name, differentDevices));
        m_list.items.push_back(m_subSystems.back().get());
        return *m_subSystems.back();
    }
    // Lists a real sub-system (not owned) after the fakes added so far.
    void AddExternal(Audio::IO::IAudioSubSystem& subSystem) { m_list.items.push_back(&subSystem); }
    // Initialising and terminating leave the lists alone, so fakes added before either call stay
    // listed.
    bool Initialize() override { return true; }
    bool Terminate() override { return true; }
    bool IsInitialized() const override { return true; }
    Containers::IVector<Audio::IO::IAudioSubSystem>& GetSubSystems() override { return m_list; }
    Containers::IVector<Audio::IO::IAudioDevice>& GetDevices() override { return m_devices; }

private:
    std::vector<std::unique_ptr<CFakeSubSystem>> m_subSystems;
    CFakeSubSystem::CList<Audio::IO::IAudioSubSystem> m_list;
    CFakeSubSystem::CList<Audio::IO::IAudioDevice> m_devices;
};

} // namespace Vesk::TestSupport::Standalone
