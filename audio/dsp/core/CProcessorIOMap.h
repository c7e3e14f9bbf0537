#pragma once

#include <cstdint>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CEmptyStream.h"
#include "audio/dsp/core/CEmptyStreams.h"
#include "framework/core/containers/TVectorAdapter.h"
#include "framework/core/containers/TVectorMapper.h"
#include "framework/core/core/Array.h"
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Audio::DSP {

// Routes channels between an effect slot and the processor it hosts when their layouts differ:
// which slot input feeds each processor input, which slot output receives each processor
// output, and what slot outputs no processor output feeds carry (the dry input, or silence).
// A side with a count of -1 is not mapped and passes straight through.
// Process runs on the audio thread with the map unchanged: the setters and DeSerialize must not
// run at the same time; nothing is resized while processing.
class CProcessorIOMap : public Serialization::ISerializable {
public:
    // The most channels a stored map may name: a damaged or hostile state never sizes the map
    // beyond it.
    static constexpr int32_t kMaxChannels = 4096;

    CProcessorIOMap();
    CProcessorIOMap(const CProcessorIOMap&) = delete;
    CProcessorIOMap& operator=(const CProcessorIOMap&) = delete;
    ~CProcessorIOMap() override = default;

    int32_t GetInputsCount() const { return m_inputsCount; }
    int32_t GetOutputsCount() const { return m_outputsCount; }
    // Switching a side from not mapped to mapped starts from straight-through routing.
    void SetInputsCount(int32_t count);
    void SetOutputsCount(int32_t count);

    // The slot input feeding processor input i; -1 for none or outside the map.
    int32_t GetInputMapping(int32_t processorInput) const;
    void SetInputMapping(int32_t processorInput, int32_t slotInput);
    // The processor input reading slot input k, -1 for none.
    int32_t FindInputMapping(int32_t slotInput) const;
    int32_t GetOutputMapping(int32_t processorOutput) const;
    void SetOutputMapping(int32_t processorOutput, int32_t slotOutput);
    int32_t FindOutputMapping(int32_t slotOutput) const;

    bool GetMuteUnusedChannels() const { return m_muteUnusedChannels; }
    void SetMuteUnusedChannels(bool mute) { m_muteUnusedChannels = mute; }
    bool IsActive() const { return m_inputsCount != -1 || m_outputsCount != -1; }

    // Counts, maps and the option; the derived members are not compared.
    bool operator==(const CProcessorIOMap& other) const;
    bool operator!=(const CProcessorIOMap& other) const { return !(*this == other); }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The stream views of one block; lives on the caller's stack for the block.
    struct CBlock {
        IAudioStreams* inputs = nullptr;
        IAudioStreams* outputs = nullptr;
        int32_t processorOutputs = 0;
        CEmptyStreams silence;
        Containers::TVectorAdapter<IAudioStream, IAudioStream> inputsView;
        Containers::TVectorAdapter<IAudioStream, IAudioStream> outputsView;
    };

    // Runs the processor for one block through the map. The processor answers
    // GetIOConfiguration() and Process(record); the record carries inputs, outputs and
    // samplesCount and is copied whole with only the stream vectors replaced. scratch streams
    // (supplied by the caller) take the outputs that would otherwise overwrite a slot input
    // another processor input still has to read when the host processes in place. Negative slot
    // counts mean all channels.
    template <class TProcessor, class TRecord>
    void Process(TProcessor& processor, const TRecord& record, IAudioStreams* scratch, int32_t slotInputsCount,
                 int32_t slotOutputsCount)
    {
        const auto& configuration = processor.GetIOConfiguration();
        CBlock block;
        BeginBlock(block, configuration.GetInputs().GetCount(), configuration.GetOutputs().GetCount(), record.inputs,
                   record.outputs, record.samplesCount, scratch, slotInputsCount, slotOutputsCount);
        TRecord mapped = record;
        mapped.inputs = block.inputs;
        mapped.outputs = block.outputs;
        processor.Process(mapped);
        EndBlock(block, record.inputs, record.outputs, record.samplesCount);
    }

    // The two halves of Process, for callers that drive the processor themselves.
    // BeginBlock fills block.inputs and block.outputs (null when the slot gives none) for a
    // processor with the given current channel counts.
    void BeginBlock(CBlock& block, int32_t processorInputs, int32_t processorOutputs, IAudioStreams* inputs,
                    IAudioStreams* outputs, int32_t samplesCount, IAudioStreams* scratch, int32_t slotInputsCount,
                    int32_t slotOutputsCount);
    // Moves redirected outputs into place and fills the slot outputs no processor output fed.
    void EndBlock(const CBlock& block, IAudioStreams* inputs, IAudioStreams* outputs, int32_t samplesCount);

private:
    using Mapper = Containers::TVectorMapper<IAudioStream>;

    void SetOutputsSize(int32_t count);
    // The processor input that reads slot input k (the last one when several do), -1 for none.
    int32_t FindSlotInputReader(int32_t slotInput, int32_t processorInputs) const noexcept;
    // Fills the outputs mapper for one block (audio thread).
    void MapOutputs(IAudioStreams* inputs, IAudioStreams* outputs, IAudioStreams* scratch, int32_t processorInputs) noexcept;

    int32_t m_inputsCount = -1;
    int32_t m_outputsCount = -1;
    Core::Array<int32_t> m_inputsMap;
    Core::Array<int32_t> m_outputsMap;
    bool m_muteUnusedChannels = false;
    Mapper m_inputsMapper;
    Mapper m_outputsMapper;
    Core::Array<CEmptyStream> m_discardStreams;
    Containers::TVectorAdapter<CEmptyStream, IAudioStream, Core::Array<CEmptyStream>> m_discardView;
    Core::Array<int32_t> m_inputsReverseMap;
    Core::Array<int32_t> m_outputsReverseMap;
};

} // namespace Vesk::Audio::DSP
