#pragma once

#include <cstdint>
#include <memory>

#include "audio/dsp/core/CBusInfo.h"
#include "audio/dsp/core/CInputInfo.h"
#include "audio/dsp/core/COutputInfo.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/core/datamodel/CObjectInfo.h"

namespace Vesk::Audio::DSP {

// A channel layout: one record per input and output channel, and the input and output busses.
// Busses of one side cover its channels in order (each bus starts where the previous ended); the
// constructors establish that. The channel and bus records are never changed through the
// interface, so copies share them until one of them changes its own (copy on write); each copy
// has its own name and description. The records of a layout made with default channel records
// (no records given to the first constructor) are shared by every such layout alive with the
// same channel counts, in any instance and on any thread, and never written: the set-up of
// thousands of filters makes a few dozen kinds of them.
class CIOConfiguration : public DataModel::CObjectInfo, public virtual IIOConfiguration {
public:
    using Inputs = CoreUtilities::TDynamicCollection<CInputInfo, IInputInfo>;
    using Outputs = CoreUtilities::TDynamicCollection<COutputInfo, IOutputInfo>;
    using Busses = CoreUtilities::TDynamicCollection<CBusInfo, IBusInfo>;

    static constexpr const char* InputBusName = "Input";
    static constexpr const char* OutputBusName = "Output";

    // inputs "In" and outputs "Out" channels (or copies of the given records' name, description
    // and factory), one "Input" bus over all inputs and one "Output" bus over all outputs (none
    // on a side without channels). The default is an empty, unnamed layout.
    explicit CIOConfiguration(int32_t inputs = 0, int32_t outputs = 0, const char* name = nullptr,
                              const CInputInfo* inputInfos = nullptr, const COutputInfo* outputInfos = nullptr);
    // The channels as above, and inputBusses / outputBusses busses copied from the given records
    // (default busses when none are given); the first channels are recomputed as running sums of
    // the channel counts, whatever the records say. A side with channels whose bus list ends up
    // empty gets the single "Input" / "Output" bus.
    CIOConfiguration(int32_t inputs, int32_t outputs, const char* name, const CInputInfo* inputInfos,
                     const COutputInfo* outputInfos, int32_t inputBusses, int32_t outputBusses,
                     const CBusInfo* inputBusInfos = nullptr, const CBusInfo* outputBusInfos = nullptr);
    explicit CIOConfiguration(const IIOConfiguration& other);
    CIOConfiguration(const CIOConfiguration& other);
    ~CIOConfiguration() override = default;

    // Object information, then every collection resized to the source's count and assigned
    // element by element.
    CIOConfiguration& Assign(const CIOConfiguration& other);
    CIOConfiguration& operator=(const CIOConfiguration& other) { return Assign(other); }
    // The same result as Assign, taking other's channel and bus records over instead of copying
    // them (other is left without any): for filling a list with layouts made for it. Records
    // this layout had are gone, so nothing may point at them.
    CIOConfiguration& Adopt(CIOConfiguration&& other);

    const Containers::IVector<IInputInfo>& GetInputs() const override { return m_records->inputs; }
    const Containers::IVector<IOutputInfo>& GetOutputs() const override { return m_records->outputs; }
    const Containers::IVector<IBusInfo>& GetInputBusses() const override { return m_records->inputBusses; }
    const Containers::IVector<IBusInfo>& GetOutputBusses() const override { return m_records->outputBusses; }

protected:
    // Sets the channel count of one side; records kept up to the new count, new ones default.
    void SetInputsCount(int32_t count);
    void SetOutputsCount(int32_t count);
    // Replaces one side's bus list by copies of source (names, descriptions, both counts).
    static void CopyBusses(Busses& target, const Containers::IVector<IBusInfo>& source);

    struct SRecords {
        Inputs inputs;
        Outputs outputs;
        Busses inputBusses;
        Busses outputBusses;
        // Handed to every default layout of its channel counts (see DefaultRecords): never written.
        bool shared = false;
    };
    // Takes other's channel and bus records (shared); the name stays.
    void ShareRecords(const CIOConfiguration& other) { m_records = other.m_records; }
    // The records to change: this layout's own, copied first when another layout shares them.
    // Not while another thread copies this layout (as for any change).
    SRecords& Writable();

private:
    // Never null; shared with copies.
    std::shared_ptr<SRecords> m_records;

    // count busses copied from records (default busses without records), their first channels
    // recomputed as running sums; the single default bus when the list ends up empty.
    static void FillBusses(Busses& busses, int32_t count, const CBusInfo* records, int32_t channels, const char* defaultName);
    // The channels (default ones, or copies of the given records) and a single bus a side.
    static void FillDefaultLayout(SRecords& records, int32_t inputs, int32_t outputs, const CInputInfo* inputInfos,
                                  const COutputInfo* outputInfos);
    // Any thread but the audio thread (locks, may allocate): the shared default records of
    // these channel counts, made when no layout alive holds them.
    static std::shared_ptr<SRecords> DefaultRecords(int32_t inputs, int32_t outputs);
    void CopyCollections(const IIOConfiguration& other);
};

} // namespace Vesk::Audio::DSP
