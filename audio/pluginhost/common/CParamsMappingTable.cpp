/*
 * Stores which hosted parameters each mapped control drives, as an array of slots that each hold
 * an array of entries, and reads and writes it as nested numbered objects. On reading, the table
 * fills a copy through ReadList, which calls each slot's DeSerialize, which uses ReadList again
 * for its entries. One refused flag is passed by reference through both levels: a count that does
 * not match the stream sets it, reading stops and the copy is dropped. On an incremental stream,
 * values that are absent keep what they had and do not count as a failure.
 */
#include "audio/pluginhost/common/CParamsMappingTable.h"

#include <cstring>

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/serialization/TStdContainerSerializer.h"
#include "framework/core/serialization/TVectorSerializer.h"

namespace Vesk::Audio::PluginHost {

using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

namespace {

// These names are part of the stored form: the object "map" holds the slots under "m", and each
// slot holds its entries under "p". Changing one makes existing data unreadable.
constexpr const char* kMapKey = "map";
constexpr const char* kSlotPrefix = "m";
constexpr const char* kEntryPrefix = "p";

// Gives target exactly as many elements as source, in storage of exactly that size.
template <class T>
void CopyArray(const Core::Array<T>& source, Core::Array<T>& target)
{
    // Frees the target before reading the source, so the two must not be the same array; both
    // assignment operators test for that.
    target.FreeStorage();
    target.Resize(source.GetCount());
    for (int i = 0; i < source.GetCount(); ++i)
        target[i] = source[i];
}

template <class T>
bool ArraysEqual(const Core::Array<T>& a, const Core::Array<T>& b)
{
    if (a.GetCount() != b.GetCount())
        return false;
    for (int i = 0; i < a.GetCount(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

bool HasItem(const IReadDataStream& stream, const char* prefix, int index)
{
    return stream.HasValue(Serialization::Detail::ContainerItemName(prefix, index).GetString());
}

// Whether a stored count can be believed: within the cap, and matching the numbered objects
// stored beside it (none after the last; from a full stream, every one up to it). Checked
// before anything is sized on it.
bool CountAgrees(const IReadDataStream& stream, const char* prefix, std::int32_t count)
{
    // The cap is tested first and so also bounds the loop below. A count of 3 needs object 3 to be
    // absent and, in a full stream, objects 0, 1 and 2 to be present.
    if (count > CParamsMappingTable::kMaxStoredCount || HasItem(stream, prefix, count < 0 ? 0 : count))
        return false;
    if (stream.IsIncremental())
        return true;
    for (int i = 0; i < count; ++i)
        if (!HasItem(stream, prefix, i))
            return false;
    return true;
}

// The list form shared by both levels: prefix + "Count" and the numbered objects. readItem
// (stream, name, element) reads one numbered object. Answers false when the count is absent;
// otherwise whether every object was read, or the partial flag. A count that does not agree
// sets refused and leaves the array unchanged.
template <class T, class ReadItem>
bool ReadList(const IReadDataStream& stream, const char* prefix, Core::Array<T>& array, bool& refused, ReadItem readItem)
{
    const bool partial = stream.IsIncremental();
    std::int32_t count = 0;
    if (!stream.ReadInt(Serialization::Detail::ContainerCountName(prefix).GetString(), count)) {
        // Without a count, a partial stream changes elements in place and cannot alter their
        // number.
        if (partial)
            for (int i = 0; i < array.GetCount(); ++i)
                readItem(stream, Serialization::Detail::ContainerItemName(prefix, i).GetString(), array[i]);
        return false;
    }
    if (!CountAgrees(stream, prefix, count)) {
        refused = true;
        return false;
    }
    array.Resize(count);
    bool ok = true;
    // A nested list may set refused while an element is read, which ends the loop. The read stands
    // before ok in the expression, so a failed element does not keep later ones from being read.
    for (int i = 0; i < array.GetCount() && !refused; ++i)
        ok = readItem(stream, Serialization::Detail::ContainerItemName(prefix, i).GetString(), array[i]) && ok;
    return ok || partial;
}

// Runs a function as the DeSerialize of a nested object.
template <class Read>
class TObjectReader : public virtual Serialization::IDeSerialize {
public:
    explicit TObjectReader(Read read) : m_read(read) {}
    bool DeSerialize(const IReadDataStream& stream) override { return m_read(stream); }

private:
    Read m_read;
};

// The reader sits on the stack and the callers' lambdas capture locals by reference, so neither
// may be kept past the ReadObject call.
template <class Read>
bool ReadObject(const IReadDataStream& stream, const char* name, Read read)
{
    TObjectReader<Read> reader(read);
    return stream.ReadObject(name, reader);
}

} // namespace

// Registration is a side effect of initialising this static member, so no separate call is needed.
const bool CParamsMappingTable::Registered = Runtime::RegisterClass(
    CParamsMappingTable::ClassId, DataModel::Objects::IDynamicPropertyValue::InterfaceId,
    &Runtime::TObjectFactory<CParamsMappingTable, DataModel::Objects::IDynamicPropertyValue>::GetInstance());

// PluginParamIndex

bool CParamsMappingTable::PluginParamIndex::Serialize(IWriteDataStream& stream) const
{
    bool ok = stream.WriteInt("pluginPropIndex", pluginPropIndex);
    ok = stream.WriteInt("paramIndex", paramIndex) && ok;
    ok = stream.WriteDouble("min", min) && ok;
    ok = stream.WriteDouble("max", max) && ok;
    return ok;
}

bool CParamsMappingTable::PluginParamIndex::DeSerialize(const IReadDataStream& stream)
{
    const bool partial = stream.IsIncremental();
    bool ok = stream.ReadInt("pluginPropIndex", pluginPropIndex);
    ok = stream.ReadInt("paramIndex", paramIndex) && ok;
    // Limits missing from a full stream become 0 and 1 and are not an error, whereas a missing
    // index is. A partial stream leaves a missing limit as it was.
    if (!stream.ReadDouble("min", min) && !partial)
        min = 0.0;
    if (!stream.ReadDouble("max", max) && !partial)
        max = 1.0;
    return ok || partial;
}

bool CParamsMappingTable::PluginParamIndex::operator==(const PluginParamIndex& other) const
{
    return pluginPropIndex == other.pluginPropIndex && paramIndex == other.paramIndex && min == other.min && max == other.max;
}

// PluginParamIndexes

CParamsMappingTable::PluginParamIndexes::PluginParamIndexes(const PluginParamIndexes& other)
    : ISerialize(), IDeSerialize(), ISerializable()
{
    CopyArray(other.m_entries, m_entries);
}

CParamsMappingTable::PluginParamIndexes& CParamsMappingTable::PluginParamIndexes::operator=(const PluginParamIndexes& other)
{
    if (this != &other)
        CopyArray(other.m_entries, m_entries);
    return *this;
}

bool CParamsMappingTable::PluginParamIndexes::Serialize(IWriteDataStream& stream) const
{
    return Serialization::TVectorSerializer<Core::Array<PluginParamIndex>>(m_entries, kEntryPrefix).Serialize(stream);
}

bool CParamsMappingTable::PluginParamIndexes::DeSerialize(const IReadDataStream& stream)
{
    // Without an enclosing list there is nobody to tell of a refused count, so it shows only as
    // false.
    bool refused = false;
    return DeSerialize(stream, refused);
}

// A full stream may hold the older form: one entry's values directly at the slot's level.
bool CParamsMappingTable::PluginParamIndexes::ReadOlderForm(const IReadDataStream& stream)
{
    PluginParamIndex single;
    // Both indexes must be present for this form to be recognised; otherwise the caller goes on to
    // the list form.
    const bool plugin = stream.ReadInt("pluginPropIndex", single.pluginPropIndex);
    const bool param = stream.ReadInt("paramIndex", single.paramIndex);
    if (!plugin || !param)
        return false;
    (void)stream.ReadDouble("min", single.min);
    (void)stream.ReadDouble("max", single.max);
    // An index of -1 means unmapped: plug-in 2 with parameter 5 gives one entry, plug-in 2 with
    // parameter -1 an empty slot. The form was recognised in both cases, so both return true.
    const bool mapped = single.pluginPropIndex != -1 && single.paramIndex != -1;
    m_entries.Resize(mapped ? 1 : 0);
    if (mapped)
        m_entries[0] = single;
    return true;
}

bool CParamsMappingTable::PluginParamIndexes::DeSerialize(const IReadDataStream& stream, bool& refused)
{
    const bool partial = stream.IsIncremental();
    if (!partial && ReadOlderForm(stream))
        return true;
    const bool read =
        ReadList(stream, kEntryPrefix, m_entries, refused,
                 [](const IReadDataStream& s, const char* name, PluginParamIndex& entry) { return s.ReadObject(name, entry); });
    if (refused)
        return false;
    // A lone entry that names no parameter is no mapping.
    if (GetCount() == 1 && (m_entries[0].pluginPropIndex == -1 || m_entries[0].paramIndex == -1))
        m_entries.Resize(0);
    return read || partial;
}

bool CParamsMappingTable::PluginParamIndexes::operator==(const PluginParamIndexes& other) const
{
    return ArraysEqual(m_entries, other.m_entries);
}

void CParamsMappingTable::PluginParamIndexes::Add(std::int32_t pluginPropIndex, std::int32_t paramIndex)
{
    // Adding a pair twice keeps the first entry, with its min and max.
    for (const PluginParamIndex& entry : m_entries)
        if (entry.pluginPropIndex == pluginPropIndex && entry.paramIndex == paramIndex)
            return;
    const int count = m_entries.GetCount();
    m_entries.Resize(count + 1);
    m_entries[count] = PluginParamIndex(pluginPropIndex, paramIndex);
}

template <class Predicate>
bool CParamsMappingTable::PluginParamIndexes::RemoveIf(Predicate predicate)
{
    // Closes the gaps in place and keeps the order. Removing B from A, B, C: at i = 2 kept is 1,
    // so C moves to place 1, kept becomes 2 and the array shrinks to 2.
    int kept = 0;
    for (int i = 0; i < m_entries.GetCount(); ++i) {
        if (predicate(m_entries[i]))
            continue;
        if (kept != i)
            m_entries[kept] = m_entries[i];
        ++kept;
    }
    const bool removed = kept != m_entries.GetCount();
    m_entries.Resize(kept);
    return removed;
}

bool CParamsMappingTable::PluginParamIndexes::RemovePlugin(std::int32_t pluginPropIndex)
{
    return RemoveIf([&](const PluginParamIndex& entry) { return entry.pluginPropIndex == pluginPropIndex; });
}

bool CParamsMappingTable::PluginParamIndexes::Remove(std::int32_t pluginPropIndex, std::int32_t paramIndex)
{
    return RemoveIf([&](const PluginParamIndex& entry) {
        return entry.pluginPropIndex == pluginPropIndex && entry.paramIndex == paramIndex;
    });
}

// CParamsMappingTable

CParamsMappingTable::CParamsMappingTable(int slotCount)
{
    m_slots.Resize(slotCount);
}

CParamsMappingTable::CParamsMappingTable(const CParamsMappingTable& other)
    : IDynamicObject(), ISerialize(), IDeSerialize(), ISerializable(), ITypeSerializable(), IDynamicPropertyValue()
{
    CopyArray(other.m_slots, m_slots);
}

CParamsMappingTable& CParamsMappingTable::operator=(const CParamsMappingTable& other)
{
    if (this != &other)
        CopyArray(other.m_slots, m_slots);
    return *this;
}

void* CParamsMappingTable::GetMember(const char* id)
{
    // Compares the text, not the pointer. Equals and CurrentTable cast the pointer they query for
    // ClassId straight back to CParamsMappingTable, so it has to be the address of the whole
    // object and not of a base.
    return id != nullptr && std::strcmp(id, ClassId) == 0 ? static_cast<void*>(this) : nullptr;
}

const void* CParamsMappingTable::GetMember(const char* id) const
{
    return id != nullptr && std::strcmp(id, ClassId) == 0 ? static_cast<const void*>(this) : nullptr;
}

DataModel::Objects::IDynamicPropertyValue* CParamsMappingTable::Clone() const
{
    return new CParamsMappingTable(*this);
}

bool CParamsMappingTable::Equals(const DataModel::Objects::IDynamicPropertyValue& other) const
{
    const auto* table = static_cast<const CParamsMappingTable*>(other.QueryInterfaceConst(ClassId));
    // Slots are compared by position and number, so a table with an extra empty slot at the end is
    // not equal.
    return table != nullptr && ArraysEqual(m_slots, table->m_slots);
}

bool CParamsMappingTable::Serialize(IWriteDataStream& stream) const
{
    const Serialization::TVectorSerializer<Core::Array<PluginParamIndexes>> slots(m_slots, kSlotPrefix);
    return stream.WriteObject(kMapKey, slots);
}

bool CParamsMappingTable::DeSerialize(const IReadDataStream& stream)
{
    // Read into a copy, so that a refused count leaves this table as it was.
    CParamsMappingTable read(*this);
    bool refused = false;
    // The same flag goes to the outer list and into each slot, so a refused entry count in one
    // slot rejects the whole table.
    const bool ok = ReadObject(stream, kMapKey, [&](const IReadDataStream& map) {
        return ReadList(
            map, kSlotPrefix, read.m_slots, refused, [&](const IReadDataStream& s, const char* name, PluginParamIndexes& slot) {
                return ReadObject(s, name, [&](const IReadDataStream& content) { return slot.DeSerialize(content, refused); });
            });
    });
    if (refused)
        return false;
    *this = read;
    // A read that failed for another reason than a refused count has stored what it got by now; a
    // full stream reports it as false.
    return ok || stream.IsIncremental();
}

} // namespace Vesk::Audio::PluginHost
