/*
 * Routes the channels of one block between slot and processor, and keeps the maps that decide the
 * routing. The setters and DeSerialize do the resizing: they change counts, forward maps and
 * stream mappers, and rebuild the reverse maps, which tell the processor channel for a slot
 * channel. BeginBlock then only points mapper items at slot, silent, discard or scratch streams,
 * the processor runs on them, and EndBlock copies redirected outputs home and fills the rest. The
 * mappers are members, so a map serves one block at a time: EndBlock must come before the next
 * BeginBlock.
 */
#include "audio/dsp/core/CProcessorIOMap.h"

#include <algorithm>

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/serialization/TVectorDeSerializer.h"
#include "framework/core/serialization/TVectorSerializer.h"

namespace Vesk::Audio::DSP {

namespace {

using IntArray = Core::Array<int32_t>;

// Resizes keeping the first entries; entries added become -1 (Array reuses old slots within its
// allocation, so they are written explicitly).
void ResizeMap(IntArray& map, int32_t count)
{
    // A count of -1 (not mapped) gives an empty array. Growing {1, 0} to 3 gives {1, 0, -1}: the
    // new channel is routed nowhere until a setter names one.
    const int32_t old = map.GetCount();
    map.Resize(std::max(count, int32_t(0)));
    for (int32_t i = old; i < map.GetCount(); ++i)
        map[i] = -1;
}

// Every entry -1, then entry k = i for each of the first count map entries naming a k inside
// the reverse map; when two name the same k the higher i wins.
void RebuildReverse(IntArray& reverse, const IntArray& map, int32_t count)
{
    // With a reverse map of 3 entries, the map {2, 0, 2} gives {1, -1, 2}: slot channel 1 has no
    // partner, and processor channel 2 replaces 0 as the answer for slot channel 2.
    for (int32_t& entry : reverse)
        entry = -1;
    const int32_t n = std::min(count, map.GetCount());
    for (int32_t i = 0; i < n; ++i) {
        const int32_t k = map[i];
        if (k >= 0 && k < reverse.GetCount())
            reverse[k] = i;
    }
}

// A reverse map just large enough for the first count entries of the map (bounded by the
// channel cap: larger entries are never valid slot channels).
void SizeReverseFor(IntArray& reverse, const IntArray& map, int32_t count)
{
    // Starting at -1 makes a map with no usable entry end in a reverse map of 0 entries; {5, 1}
    // needs 6.
    int32_t largest = -1;
    const int32_t n = std::min(count, map.GetCount());
    for (int32_t i = 0; i < n; ++i)
        if (map[i] < CProcessorIOMap::kMaxChannels)
            largest = std::max(largest, map[i]);
    reverse.Resize(0);
    ResizeMap(reverse, largest + 1);
    RebuildReverse(reverse, map, count);
}

void SetCountOn(int32_t& field, IntArray& map, IntArray& reverse, int32_t count)
{
    const int32_t previous = field;
    field = count;
    ResizeMap(map, count);
    if (previous < 0) {
        // From straight through to mapped: start from the identity.
        reverse.Resize(map.GetCount());
        for (int32_t i = 0; i < map.GetCount(); ++i)
            map[i] = reverse[i] = i;
    } else {
        // Shrinking can drop the entry a slot channel pointed to, so the reverse map is rebuilt;
        // it need not grow, as added entries are -1.
        RebuildReverse(reverse, map, count);
    }
}

void SetMappingOn(IntArray& map, IntArray& reverse, int32_t count, int32_t index, int32_t channel)
{
    if (index < 0 || index >= map.GetCount())
        return;
    map[index] = channel;
    if (channel >= reverse.GetCount() && channel < CProcessorIOMap::kMaxChannels)
        ResizeMap(reverse, channel + 1);
    // A full rebuild is needed because replacing an entry can uncover another: with map {0, 0}
    // slot channel 0 answers 1, and once entry 1 moves to channel 1 it must answer 0.
    RebuildReverse(reverse, map, count);
}

int32_t GetMappingOn(const IntArray& map, int32_t count, int32_t index)
{
    if (count < 0 || index < 0 || index >= map.GetCount())
        return -1;
    return map[index];
}

int32_t FindOn(const IntArray& reverse, int32_t channel)
{
    return channel >= 0 && channel < reverse.GetCount() ? reverse[channel] : -1;
}

// The stored map: item + "Count", then one int per entry under item + index.
class CMapReader : public Serialization::IDeSerialize {
public:
    CMapReader(IntArray& map, const char* item) : m_map(map), m_item(item) {}

    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        int32_t count = 0;
        // The range is checked before the resize, so a stored count cannot ask for a huge array.
        // An incremental stream may leave the count out; the map then keeps its size.
        if (stream.ReadInt(Serialization::Detail::ContainerCountName(m_item).GetString(), count)) {
            if (count < 0 || count > CProcessorIOMap::kMaxChannels)
                return false;
            ResizeMap(m_map, count);
        } else if (!stream.IsIncremental()) {
            return false;
        }
        Serialization::TVectorDeSerializer<IntArray> elements(m_map, m_item);
        return elements.DeSerialize(stream);
    }

private:
    IntArray& m_map;
    const char* m_item;
};

bool ValidCount(int32_t count)
{
    return count >= -1 && count <= CProcessorIOMap::kMaxChannels;
}

} // namespace

CProcessorIOMap::CProcessorIOMap() : m_discardView(&m_discardStreams) {}

void CProcessorIOMap::SetInputsCount(int32_t count)
{
    if (count == m_inputsCount)
        return;
    SetCountOn(m_inputsCount, m_inputsMap, m_inputsReverseMap, count);
    m_inputsMapper.SetCount(std::max(count, int32_t(0)));
}

void CProcessorIOMap::SetOutputsCount(int32_t count)
{
    if (count == m_outputsCount)
        return;
    SetCountOn(m_outputsCount, m_outputsMap, m_outputsReverseMap, count);
    SetOutputsSize(count);
}

void CProcessorIOMap::SetOutputsSize(int32_t count)
{
    // Mapper and discard streams change size together, since MapOutputs uses processor output i as
    // the index into both.
    const int32_t n = std::max(count, int32_t(0));
    m_outputsMapper.SetCount(n);
    m_discardStreams.Resize(n);
}

int32_t CProcessorIOMap::GetInputMapping(int32_t processorInput) const
{
    return GetMappingOn(m_inputsMap, m_inputsCount, processorInput);
}

void CProcessorIOMap::SetInputMapping(int32_t processorInput, int32_t slotInput)
{
    SetMappingOn(m_inputsMap, m_inputsReverseMap, m_inputsCount, processorInput, slotInput);
}

int32_t CProcessorIOMap::FindInputMapping(int32_t slotInput) const
{
    return FindOn(m_inputsReverseMap, slotInput);
}

int32_t CProcessorIOMap::GetOutputMapping(int32_t processorOutput) const
{
    return GetMappingOn(m_outputsMap, m_outputsCount, processorOutput);
}

void CProcessorIOMap::SetOutputMapping(int32_t processorOutput, int32_t slotOutput)
{
    SetMappingOn(m_outputsMap, m_outputsReverseMap, m_outputsCount, processorOutput, slotOutput);
}

int32_t CProcessorIOMap::FindOutputMapping(int32_t slotOutput) const
{
    return FindOn(m_outputsReverseMap, slotOutput);
}

bool CProcessorIOMap::operator==(const CProcessorIOMap& other) const
{
    auto sameMap = [](const IntArray& a, const IntArray& b) {
        return a.GetCount() == b.GetCount() && std::equal(a.begin(), a.end(), b.begin());
    };
    return m_inputsCount == other.m_inputsCount && m_outputsCount == other.m_outputsCount &&
           sameMap(m_inputsMap, other.m_inputsMap) && sameMap(m_outputsMap, other.m_outputsMap) &&
           m_muteUnusedChannels == other.m_muteUnusedChannels;
}

bool CProcessorIOMap::Serialize(Serialization::IWriteDataStream& stream) const
{
    (void)stream.WriteInt("inputsCount", m_inputsCount); // not part of the result
    bool result = stream.WriteInt("outputsCount", m_outputsCount);
    if (m_inputsCount >= 0) {
        Serialization::TVectorSerializer<IntArray> map(m_inputsMap, "in");
        // The write stands first in the expression so that it still runs after an earlier failure.
        result = stream.WriteObject("inputsMap", map) && result;
    }
    if (m_outputsCount >= 0) {
        Serialization::TVectorSerializer<IntArray> map(m_outputsMap, "out");
        result = stream.WriteObject("outputsMap", map) && result;
    }
    return stream.WriteBool("muteUnusedChannels", m_muteUnusedChannels) && result;
}

bool CProcessorIOMap::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool result = true;
    int32_t count = 0;
    if (stream.ReadInt("inputsCount", count)) {
        // Whether it was read does not count, but a count beyond the channel cap is damage.
        if (ValidCount(count))
            m_inputsCount = count;
        else
            result = false;
    }
    // Sized even when no new count was read, so that BeginBlock finds one mapper item for each
    // mapped processor input.
    m_inputsMapper.SetCount(std::max(m_inputsCount, int32_t(0)));

    // Unlike the inputs count, a missing outputs count fails the load unless the stream is
    // incremental. A rejected count leaves the member as it was.
    if (!stream.ReadInt("outputsCount", count) || !ValidCount(count))
        result = false;
    else
        m_outputsCount = count;
    SetOutputsSize(m_outputsCount);

    // The count settled above decides whether a map object is expected at all; a side of -1 reads
    // none and empties its map.
    if (m_inputsCount < 0) {
        m_inputsMap.Resize(0);
    } else {
        CMapReader reader(m_inputsMap, "in");
        result = stream.ReadObject("inputsMap", reader) && result;
    }
    if (m_outputsCount < 0) {
        m_outputsMap.Resize(0);
    } else {
        CMapReader reader(m_outputsMap, "out");
        result = stream.ReadObject("outputsMap", reader) && result;
    }
    // Must come after both maps are read: the reverse maps are not stored, and EndBlock and
    // FindSlotInputReader depend on them.
    SizeReverseFor(m_inputsReverseMap, m_inputsMap, m_inputsCount);
    SizeReverseFor(m_outputsReverseMap, m_outputsMap, m_outputsCount);

    // A missing option falls back to false in a full stream but keeps its value in an incremental
    // one.
    if (!stream.ReadBool("muteUnusedChannels", m_muteUnusedChannels) && !stream.IsIncremental())
        m_muteUnusedChannels = false;
    return result || stream.IsIncremental();
}

void CProcessorIOMap::BeginBlock(CBlock& block, int32_t processorInputs, int32_t processorOutputs, IAudioStreams* inputs,
                                 IAudioStreams* outputs, int32_t samplesCount, IAudioStreams* scratch, int32_t slotInputsCount,
                                 int32_t slotOutputsCount)
{
    block.silence.SetCount(1);
    block.silence.SetSamplesCount(samplesCount);
    for (CEmptyStream& discard : m_discardStreams) {
        discard.SetSilent(true);
        discard.SetSamplesCount(samplesCount);
    }

    const int32_t slotInputs = inputs != nullptr ? inputs->GetCount() : 0;
    const int32_t slotOutputs = outputs != nullptr ? outputs->GetCount() : 0;
    // A slot count of 2 with 8 slot streams and 6 processor inputs gives 2; a negative one gives
    // 6. The final max with 0 keeps the view length from going negative.
    int32_t nI = slotInputsCount >= 0 ? slotInputsCount : processorInputs;
    if (inputs != nullptr)
        nI = std::min(nI, slotInputs);
    nI = std::max(std::min(nI, processorInputs), int32_t(0));
    int32_t nO = slotOutputsCount >= 0 ? slotOutputsCount : processorOutputs;
    if (outputs != nullptr)
        nO = std::min(nO, slotOutputs);
    nO = std::max(std::min(nO, processorOutputs), int32_t(0));
    block.processorOutputs = nO;

    block.inputs = nullptr;
    if (inputs != nullptr) {
        if (m_inputsCount < 0) {
            block.inputsView = Containers::TVectorAdapter<IAudioStream, IAudioStream>(inputs, 0, nI);
            // The pointer refers into block itself, so the block must not be moved or copied
            // between BeginBlock and EndBlock.
            block.inputs = &block.inputsView;
        } else {
            for (int32_t i = 0; i < m_inputsCount; ++i) {
                // A loaded map can be shorter than the count, as the two are stored apart; inputs
                // beyond it read silence, as do those naming a channel the slot lacks.
                const int32_t k = i < m_inputsMap.GetCount() ? m_inputsMap[i] : -1;
                if (k >= 0 && k < slotInputs)
                    m_inputsMapper.SetItem(i, inputs, k);
                else
                    m_inputsMapper.SetItem(i, &block.silence, 0);
            }
            block.inputs = &m_inputsMapper;
        }
    }

    block.outputs = nullptr;
    if (outputs != nullptr) {
        if (m_outputsCount < 0) {
            block.outputsView = Containers::TVectorAdapter<IAudioStream, IAudioStream>(outputs, 0, nO);
            block.outputs = &block.outputsView;
        } else {
            MapOutputs(inputs, outputs, scratch, nI);
            block.outputs = &m_outputsMapper;
        }
    }
}

int32_t CProcessorIOMap::FindSlotInputReader(int32_t slotInput, int32_t processorInputs) const noexcept
{
    // Unmapped inputs pass straight through: processor input k reads slot input k.
    if (m_inputsCount < 0)
        return slotInput < processorInputs ? slotInput : -1;
    return FindInputMapping(slotInput);
}

void CProcessorIOMap::MapOutputs(IAudioStreams* inputs, IAudioStreams* outputs, IAudioStreams* scratch,
                                 int32_t processorInputs) noexcept
{
    const int32_t slotInputs = inputs != nullptr ? inputs->GetCount() : 0;
    const int32_t slotOutputs = outputs->GetCount();
    const int32_t scratchCount = scratch != nullptr ? scratch->GetCount() : 0;
    for (int32_t i = 0; i < m_outputsCount; ++i) {
        const int32_t k = i < m_outputsMap.GetCount() ? m_outputsMap[i] : -1;
        if (k < 0 || k >= slotOutputs) {
            // The processor still gets a stream for this output, but what it writes there reaches
            // no slot output.
            m_outputsMapper.SetItem(i, &m_discardView, i);
            continue;
        }
        // Writing slot output k in place would destroy slot input k before another processor
        // input has read it: such an output goes to a scratch stream first.
        const int32_t reader = k < slotInputs ? FindSlotInputReader(k, processorInputs) : -1;
        // Take an in-place swap with outputs map {1, 0} and unmapped inputs: processor output 0
        // goes to slot 1, which processor input 1 reads, so it is sent to scratch 1. With an
        // identity map the reader is i itself and the output is written straight to the slot. A
        // reader is only looked up for k below slotInputs, which also means inputs is not null
        // here.
        if (reader >= 0 && reader != i && k < scratchCount && StreamsOverlap(inputs->GetAt(k), outputs->GetAt(k)))
            m_outputsMapper.SetItem(i, scratch, k);
        else
            m_outputsMapper.SetItem(i, outputs, k);
    }
}

void CProcessorIOMap::EndBlock(const CBlock& block, IAudioStreams* inputs, IAudioStreams* outputs, int32_t samplesCount)
{
    if (outputs == nullptr)
        return;
    const int32_t slotInputs = inputs != nullptr ? inputs->GetCount() : 0;
    // With unmapped outputs the mapper is empty, so the copy below is skipped: the processor has
    // already written slot outputs 0 to limit - 1 through the view.
    const int32_t limit = m_outputsCount >= 0 ? m_outputsCount : block.processorOutputs;
    for (int32_t j = 0, count = outputs->GetCount(); j < count; ++j) {
        // In the swap described in MapOutputs, slot output 0 finds processor output 1, whose
        // mapper item is scratch 0, and receives its samples.
        const int32_t source = m_outputsCount >= 0 ? FindOutputMapping(j) : j;
        IAudioStream& output = outputs->GetAt(j);
        // For an unmapped 2-output processor in a 6-output slot, outputs 0 and 1 stay as written,
        // and 2 to 5 carry the dry input or silence.
        if (source >= 0 && source < limit) {
            // Only redirected outputs move: a copy onto the same samples does nothing.
            if (source < m_outputsMapper.GetCount())
                CopyStream(m_outputsMapper.GetAt(source), output, samplesCount);
        } else if (inputs != nullptr && j < slotInputs && !m_muteUnusedChannels) {
            CopyStream(inputs->GetAt(j), output, samplesCount); // the dry signal passes
        } else {
            output.SetSilent(true);
        }
    }
}

} // namespace Vesk::Audio::DSP
