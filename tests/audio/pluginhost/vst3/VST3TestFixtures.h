#pragma once

#include <dlfcn.h>

#include <string>
#include <vector>

#include "audio/midi/CMIDIEvent.h"
#include "audio/plugin/IAudioProcessor.h"
#include "framework/core/containers/IVector.h"
#include "platform/vst3/Vst3Base.h"
#include "tests/fixtures/Vst3Fixture/Vst3FixtureControl.h"
#include "tests/support/dsp/CTestStreams.h"

namespace Vesk::TestSupport::VST3 {

// The fixture's audio class; each kind has its own (the kinds in the order the build lists them).
inline Steinberg::Vst3Iid FixtureClass(const std::string& kind)
{
    const char* kinds[] = {"Good",           "MissingFactory", "EntryFalse",  "SingleObject",
                           "WalkController", "NoFactory2",     "NullFactory", "Probe"};
    Steinberg::uint32 index = 0;
    while (index < 8 && kind != kinds[index])
        ++index;
    return Steinberg::MakeIid(0x11111111, 0x22222222, 0x33333333, 0x44444400 + index);
}

// Gives parameter index a plain value and lets one stereo block of 64 frames at 48 kHz carry it
// into the plug-in's processor (and so into its state).
inline void SetParameterThroughBlock(Audio::Plugin::IAudioProcessor& processor, int index, double plain)
{
    Audio::Plugin::ProcessSetup setup;
    setup.maxBlockSize = 64;
    setup.inputsCount = 2;
    setup.outputsCount = 2;
    processor.Prepare(setup, 48000.0);
    processor.GetParams()->GetAt(index).SetValue(plain);
    CTestStreams in(2, 64), out(2, 64);
    Audio::DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = 64;
    processor.Process(data);
}

inline std::string FixtureBundle(const std::string& kind)
{
    return std::string(LUMBRA_VST3_FIXTURES) + "/Vst3Fixture" + kind + ".vst3";
}

// The test's own hold on a fixture module: keeps it loaded (with its counters) while the host
// loads and unloads it, and reaches its steering functions.
class CFixtureModule {
    template <class F, class... Args>
    auto Call(const char* name, Args... args)
    {
        auto function = reinterpret_cast<F>(dlsym(m_handle, name));
        return function(args...);
    }

public:
    explicit CFixtureModule(const std::string& kind)
    {
        const std::string path = FixtureBundle(kind) + "/Contents/x86_64-linux/Vst3Fixture" + kind + ".so";
        m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle != nullptr)
            Call<Vst3FixtureResetFunc>("Vst3FixtureReset");
    }
    ~CFixtureModule()
    {
        if (m_handle != nullptr)
            dlclose(m_handle);
    }
    CFixtureModule(const CFixtureModule&) = delete;
    CFixtureModule& operator=(const CFixtureModule&) = delete;

    [[nodiscard]] bool IsLoaded() const { return m_handle != nullptr; }
    [[nodiscard]] Vst3FixtureCounters& Counters() { return *Call<Vst3FixtureCountersFunc>("Vst3FixtureGetCounters"); }
    void Accept(const std::vector<uint64_t>& pairs)
    {
        Call<Vst3FixtureAcceptFunc>("Vst3FixtureAccept", pairs.data(), static_cast<int>(pairs.size() / 2));
    }
    void EmitNote(int call, int offset) { Call<Vst3FixtureEmitNoteFunc>("Vst3FixtureEmitNote", call, offset); }
    void SetHostile(int mode) { Call<Vst3FixtureSetHostileFunc>("Vst3FixtureSetHostile", mode); }

private:
    void* m_handle = nullptr;
};

// A block's MIDI events for a process record.
class CEventVector : public Containers::IConstVector<Audio::MIDI::IConstMIDIEvent> {
public:
    int GetCount() const override { return static_cast<int>(events.size()); }
    const Audio::MIDI::IConstMIDIEvent& GetAt(int index) const override { return events[static_cast<size_t>(index)]; }
    std::vector<Audio::MIDI::CMIDIEvent> events;
};

} // namespace Vesk::TestSupport::VST3
