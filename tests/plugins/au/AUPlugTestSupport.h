#pragma once
// The plug in process for its tests: test cores as product entries (the VST3 test product's core,
// a wide one with a 60-byte parameter name, one with two IO configurations, and entries whose
// record throws), and an opened unit driven through the plug-in dispatch.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/dsp/core/CIOConfiguration.h"
#include "platform/audiounit/AUPlugInDispatch.h"
#include "platform/audiounit/AudioUnit.h"
#include "plugins/au/AUPlugEntry.h"
#include "tests/fixtures/Vst3TestProduct/CTestProductFilter.h"

namespace VeskExt::AUPlugin::TestSupport {

namespace AU = Vesk::Platform::AU;
namespace DSP = Vesk::Audio::DSP;
using Vesk::TestSupport::VST3::CTestProductFilter;

inline const std::string kLongName(60, 'N');

// The test product's core with 6 extra inputs and 3 outputs (10 inputs with "Bypass", 3 outputs),
// the first extra input named with 60 bytes, counting its blocks.
class CWideFilter : public CTestProductFilter {
public:
    // With inputs or outputs of -1, the core has the given channels instead of 2 x 2.
    explicit CWideFilter(bool twoConfigs = false, int inputs = -1, int outputs = -1) : CTestProductFilter(6, 3)
    {
        if (inputs >= 0 && outputs >= 0)
            m_processInfo = DSP::CProcessInfo(inputs, outputs);
        m_inputParams.GetVector()[3].SetName(kLongName.c_str());
        if (twoConfigs) {
            // 2 x 2 on one bus each; 1 in, 2 out on two mono buses; 2 in, 2 out on two mono buses.
            const DSP::CBusInfo mono[2] = {DSP::CBusInfo("Left", 0, 1), DSP::CBusInfo("Right", 1, 1)};
            const DSP::CBusInfo stereo[1] = {DSP::CBusInfo("Main", 0, 2)};
            const DSP::CIOConfiguration configurations[3] = {
                DSP::CIOConfiguration(2, 2), DSP::CIOConfiguration(1, 2, "Split", nullptr, nullptr, 1, 2, nullptr, mono),
                DSP::CIOConfiguration(2, 2, "Stereo split", nullptr, nullptr, 1, 2, stereo, mono)};
            m_processInfo = DSP::CProcessInfo(3, configurations, 0);
        }
    }
    void Render(const DSP::CProcessData& data) override
    {
        ++blocks;
        CTestProductFilter::Render(data);
    }
    int blocks = 0;
};

template <bool TwoConfigs>
Vesk::Audio::Plugin::CAudioPluginCreationRecord MakeWideRecord()
{
    Vesk::Audio::Plugin::CAudioPluginCreationRecord record;
    record.dspCore = new CWideFilter(TwoConfigs);
    record.productInfo = &CTestProductFilter::ProductInfo();
    return record;
}

template <int Inputs, int Outputs>
Vesk::Audio::Plugin::CAudioPluginCreationRecord MakeShapedRecord()
{
    Vesk::Audio::Plugin::CAudioPluginCreationRecord record;
    record.dspCore = new CWideFilter(false, Inputs, Outputs);
    record.productInfo = &CTestProductFilter::ProductInfo();
    return record;
}

inline const DSP::IConstFilterProductInfo& TestProductInfo()
{
    return CTestProductFilter::ProductInfo();
}

inline const CAUProductEntry& WideEntry()
{
    static const CAUProductEntry entry{&TestProductInfo, &MakeWideRecord<false>, {}};
    return entry;
}

inline const CAUProductEntry& TwoConfigEntry()
{
    static const CAUProductEntry entry{&TestProductInfo, &MakeWideRecord<true>, {}};
    return entry;
}

// A core of Inputs inputs and Outputs outputs.
template <int Inputs, int Outputs>
const CAUProductEntry& ShapedEntry();

// What the throwing entries throw.
enum class EThrow { kBadAlloc, kStatus, kShort, kOther };

template <EThrow What>
Vesk::Audio::Plugin::CAudioPluginCreationRecord MakeThrowingRecord()
{
    if constexpr (What == EThrow::kBadAlloc)
        throw std::bad_alloc();
    else if constexpr (What == EThrow::kStatus)
        throw int{-10877};
    else if constexpr (What == EThrow::kShort)
        throw short{-5};
    else
        throw std::runtime_error("no core");
}

template <EThrow What>
const CAUProductEntry& ThrowingEntry()
{
    static const CAUProductEntry entry{&TestProductInfo, &MakeThrowingRecord<What>, {}};
    return entry;
}

template <int Inputs, int Outputs>
const CAUProductEntry& ShapedEntry()
{
    static const CAUProductEntry entry{&TestProductInfo, &MakeShapedRecord<Inputs, Outputs>, {}};
    return entry;
}

constexpr AU::AudioComponentDescription kEffect{AU::FourCC("aumf"), AU::FourCC("tEst"), AU::FourCC("Trwk"), 0, 0};

// An opened unit of an entry, through its instance record.
class CUnit {
public:
    template <const CAUProductEntry& (*Entry)()>
    static CUnit Open(const AU::AudioComponentDescription& description = kEffect)
    {
        CUnit unit;
        unit.m_instance = AU::ComponentInstanceCreate(description);
        unit.m_face = CreatePlugInstance<Entry>(&description);
        unit.m_status = unit.m_face->Open(unit.m_face, unit.m_instance);
        return unit;
    }
    CUnit() = default;
    CUnit(CUnit&& other) noexcept { *this = std::move(other); }
    CUnit& operator=(CUnit&& other) noexcept
    {
        std::swap(m_face, other.m_face);
        std::swap(m_instance, other.m_instance);
        m_status = other.m_status;
        return *this;
    }
    ~CUnit()
    {
        if (m_face != nullptr)
            m_face->Close(m_face);
        AU::ComponentInstanceDispose(m_instance);
    }

    [[nodiscard]] AU::OSStatus GetOpenStatus() const { return m_status; }
    [[nodiscard]] CAUPlug& Plug() const { return *static_cast<CAUPlug*>(AU::GetPlugInObject(m_face)); }
    [[nodiscard]] CWideFilter& Core() const { return dynamic_cast<CWideFilter&>(*Plug().GetInternals().GetDSPCore()); }
    [[nodiscard]] AU::AudioComponentPlugInInterface* Face() const { return m_face; }

    template <class T>
    AU::OSStatus Get(AU::AudioUnitPropertyID id, T& value, AU::AudioUnitScope scope = AU::kAudioUnitScope_Global,
                     AU::AudioUnitElement element = 0) const
    {
        uint32_t size = sizeof(T);
        return Plug().DispatchGetProperty(id, scope, element, &value, &size);
    }
    template <class T>
    AU::OSStatus Set(AU::AudioUnitPropertyID id, const T& value, AU::AudioUnitScope scope = AU::kAudioUnitScope_Global,
                     AU::AudioUnitElement element = 0) const
    {
        return Plug().DispatchSetProperty(id, scope, element, &value, sizeof(T));
    }

private:
    AU::AudioComponentPlugInInterface* m_face = nullptr;
    AU::ComponentInstance m_instance = nullptr;
    AU::OSStatus m_status = AU::noErr;
};

// A host's buffers for one output element: channels buffers of frames samples.
struct CHostBuffers {
    CHostBuffers(uint32_t channels, uint32_t frames)
        : samples(channels, std::vector<float>(frames, 7.0f)),
          storage((sizeof(AU::AudioBufferList) + channels * sizeof(AU::AudioBuffer)) / sizeof(uint64_t) + 1, 0)
    {
        list = reinterpret_cast<AU::AudioBufferList*>(storage.data());
        list->mNumberBuffers = channels;
        for (uint32_t c = 0; c < channels; ++c)
            list->mBuffers[c] = AU::AudioBuffer{1, frames * 4, samples[c].data()};
    }
    std::vector<std::vector<float>> samples;
    std::vector<uint64_t> storage;
    AU::AudioBufferList* list = nullptr;
};

// An input callback that gives a constant on every channel.
inline AU::OSStatus ConstantInput(void* refCon, AU::AudioUnitRenderActionFlags*, const AU::AudioTimeStamp*, uint32_t,
                                  uint32_t frames, AU::AudioBufferList* data)
{
    const float value = *static_cast<const float*>(refCon);
    for (uint32_t b = 0; b < data->mNumberBuffers; ++b)
        for (uint32_t s = 0; s < frames; ++s)
            static_cast<float*>(data->mBuffers[b].mData)[s] = value;
    return AU::noErr;
}

} // namespace VeskExt::AUPlugin::TestSupport
