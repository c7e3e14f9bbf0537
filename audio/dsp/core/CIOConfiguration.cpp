/*
 * Builds, copies and resizes channel layouts whose records sit behind a shared pointer. A
 * constructor fills a new record set, takes one from another layout, or fetches the default set
 * kept for its channel counts. Later changes go through Writable, which first gives the layout a
 * set of its own when the present one may have other holders. Code that fills m_records directly
 * may do so only on a set it has just made.
 */
#include "audio/dsp/core/CIOConfiguration.h"

#include <utility>

#include "framework/core/containers/TSharedWhileHeld.h"

namespace Vesk::Audio::DSP {

namespace {

// When records is given it must hold an entry for each of the count channels; null leaves the
// channels at their defaults.
template <class Collection, class Record>
void FillChannels(Collection& channels, int32_t count, const Record* records)
{
    auto& items = channels.GetVector();
    items.SetCount(count, true);
    if (records == nullptr)
        return;
    for (int32_t k = 0; k < items.GetCount(); ++k)
        items[k].CopyValues(records[k]);
}

// One bus named name over all count channels of a side, or none without channels.
void SetSingleBus(CIOConfiguration::Busses& busses, int32_t count, const char* name)
{
    auto& items = busses.GetVector();
    if (count <= 0) {
        items.SetCount(0, true);
        return;
    }
    items.SetCount(1, true);
    items[0] = CBusInfo(name, 0, count);
}

} // namespace

CIOConfiguration::CIOConfiguration(int32_t inputs, int32_t outputs, const char* name, const CInputInfo* inputInfos,
                                   const COutputInfo* outputInfos)
    : DataModel::CObjectInfo(name)
{
    // Records for just one side already rule out the shared default set; the side without records
    // still gets default channels in the layout's own set.
    if (inputInfos == nullptr && outputInfos == nullptr) {
        m_records = DefaultRecords(inputs, outputs);
        return;
    }
    m_records = std::make_shared<SRecords>();
    FillDefaultLayout(*m_records, inputs, outputs, inputInfos, outputInfos);
}

void CIOConfiguration::FillDefaultLayout(SRecords& records, int32_t inputs, int32_t outputs, const CInputInfo* inputInfos,
                                         const COutputInfo* outputInfos)
{
    FillChannels(records.inputs, inputs, inputInfos);
    FillChannels(records.outputs, outputs, outputInfos);
    SetSingleBus(records.inputBusses, inputs, InputBusName);
    SetSingleBus(records.outputBusses, outputs, OutputBusName);
}

std::shared_ptr<CIOConfiguration::SRecords> CIOConfiguration::DefaultRecords(int32_t inputs, int32_t outputs)
{
    static Containers::TSharedWhileHeld<std::pair<int32_t, int32_t>, SRecords> alive;
    // Clamped before the lookup, so that (-1, 2) and (0, 2) find the same entry.
    inputs = inputs > 0 ? inputs : 0;
    outputs = outputs > 0 ? outputs : 0;
    return alive.Get({inputs, outputs}, [inputs, outputs] {
        // Not make_shared: the table's weak holder then keeps no room of the records once they go.
        std::shared_ptr<SRecords> records(new SRecords);
        // Filled and flagged inside the factory, before a layout can hold the set, since nobody
        // may write to it afterwards.
        FillDefaultLayout(*records, inputs, outputs, nullptr, nullptr);
        records->shared = true;
        return records;
    });
}

CIOConfiguration::CIOConfiguration(int32_t inputs, int32_t outputs, const char* name, const CInputInfo* inputInfos,
                                   const COutputInfo* outputInfos, int32_t inputBusses, int32_t outputBusses,
                                   const CBusInfo* inputBusInfos, const CBusInfo* outputBusInfos)
    : DataModel::CObjectInfo(name), m_records(std::make_shared<SRecords>())
{
    FillChannels(m_records->inputs, inputs, inputInfos);
    FillChannels(m_records->outputs, outputs, outputInfos);
    FillBusses(m_records->inputBusses, inputBusses, inputBusInfos, inputs, InputBusName);
    FillBusses(m_records->outputBusses, outputBusses, outputBusInfos, outputs, OutputBusName);
}

CIOConfiguration::CIOConfiguration(const IIOConfiguration& other) : DataModel::CObjectInfo(other)
{
    // Another CIOConfiguration can share its records; a different implementation of the interface
    // offers only getters, so its channels and busses are copied one by one.
    if (const auto* layout = dynamic_cast<const CIOConfiguration*>(&other)) {
        m_records = layout->m_records;
        return;
    }
    m_records = std::make_shared<SRecords>();
    CopyCollections(other);
}

CIOConfiguration::CIOConfiguration(const CIOConfiguration& other)
    : DataModel::IConstObjectInfo(), IIOConfiguration(), DataModel::CObjectInfo(other), m_records(other.m_records)
{
}

// May replace m_records, while other holders keep the old set. References taken from the getters
// before this call can therefore refer to records that are no longer this layout's.
CIOConfiguration::SRecords& CIOConfiguration::Writable()
{
    // A use count of 1 is not enough for a default set: DefaultRecords can hand it to another
    // layout at any moment, so the flag forces a copy even for a sole holder.
    if (m_records.use_count() != 1 || m_records->shared) {
        m_records = std::make_shared<SRecords>(*m_records);
        // The copy inherits the flag; left set, it would make each later write copy the records
        // again.
        m_records->shared = false;
    }
    return *m_records;
}

// Writes into m_records without going through Writable, so the caller must have just created the
// set.
void CIOConfiguration::CopyCollections(const IIOConfiguration& other)
{
    SRecords& records = *m_records;
    const auto& inputs = other.GetInputs();
    auto& ownInputs = records.inputs.GetVector();
    ownInputs.SetCount(inputs.GetCount(), true);
    for (int32_t k = 0; k < inputs.GetCount(); ++k)
        ownInputs[k].CopyValues(inputs.GetAt(k));

    const auto& outputs = other.GetOutputs();
    auto& ownOutputs = records.outputs.GetVector();
    ownOutputs.SetCount(outputs.GetCount(), true);
    for (int32_t k = 0; k < outputs.GetCount(); ++k)
        ownOutputs[k].CopyValues(outputs.GetAt(k));

    CopyBusses(records.inputBusses, other.GetInputBusses());
    CopyBusses(records.outputBusses, other.GetOutputBusses());
}

void CIOConfiguration::FillBusses(Busses& busses, int32_t count, const CBusInfo* records, int32_t channels,
                                  const char* defaultName)
{
    if (count <= 0) {
        SetSingleBus(busses, channels, defaultName);
        return;
    }
    auto& items = busses.GetVector();
    items.SetCount(count, true);
    // Running sum of the channel counts: busses of 2 and 6 channels start at 0 and 2.
    int32_t first = 0;
    for (int32_t k = 0; k < count; ++k) {
        if (records != nullptr)
            items[k].CopyFrom(records[k]);
        // Each bus starts where the previous ended, whatever the record said.
        items[k].m_firstChannel = first;
        first += items[k].m_channelsCount;
    }
}

// Unlike FillBusses, this keeps the first channels the source reports instead of recomputing them.
void CIOConfiguration::CopyBusses(Busses& target, const Containers::IVector<IBusInfo>& source)
{
    auto& items = target.GetVector();
    items.SetCount(source.GetCount(), true);
    for (int32_t k = 0; k < source.GetCount(); ++k) {
        const IBusInfo& bus = source.GetAt(k);
        items[k].CopyValues(bus);
        items[k].m_firstChannel = bus.GetFirstChannel();
        items[k].m_channelsCount = bus.GetChannelsCount();
    }
}

CIOConfiguration& CIOConfiguration::Assign(const CIOConfiguration& other)
{
    if (this == &other)
        return *this;
    DataModel::CObjectInfo::operator=(other);
    m_records = other.m_records;
    return *this;
}

CIOConfiguration& CIOConfiguration::Adopt(CIOConfiguration&& other)
{
    if (this == &other)
        return *this;
    DataModel::CObjectInfo::operator=(other);
    // The source gets a new empty set rather than null, because its getters dereference m_records
    // unconditionally. Its name and description are copied, not taken.
    m_records = std::exchange(other.m_records, std::make_shared<SRecords>());
    return *this;
}

// Changes only the channel records; the side's bus list keeps the ranges it had.
void CIOConfiguration::SetInputsCount(int32_t count)
{
    // Tested before Writable, so that an unchanged count does not cost a private copy of shared
    // records.
    if (count == GetInputs().GetCount())
        return;
    auto& items = Writable().inputs.GetVector();
    const int32_t old = items.GetCount();
    items.SetCount(count, false);
    // Records above the old count may be left over from an earlier, larger count.
    for (int32_t k = old; k < items.GetCount(); ++k)
        items[k] = CInputInfo();
}

void CIOConfiguration::SetOutputsCount(int32_t count)
{
    if (count == GetOutputs().GetCount())
        return;
    // The old count and the resize must both use the set returned here, as the one seen before the
    // call may belong to other layouts.
    auto& items = Writable().outputs.GetVector();
    const int32_t old = items.GetCount();
    items.SetCount(count, false);
    for (int32_t k = old; k < items.GetCount(); ++k)
        items[k] = COutputInfo();
}

} // namespace Vesk::Audio::DSP
