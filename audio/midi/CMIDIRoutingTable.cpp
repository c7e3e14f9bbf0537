/*
 * Keeps the list of MIDI connections between ports and slots, sorted and free of duplicates, and
 * saves and loads it. AddConnection keeps that form one connection at a time, while DeSerialize
 * fills the list freely and then has Normalize restore it. Each change to the list also brings
 * m_assemblesSlotInput up to date, which tells whether some slot's input is filtered by channel or
 * comes from several connections. Code that edits m_connections directly has to restore both the
 * order and that flag.
 */
#include "audio/midi/CMIDIRoutingTable.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/serialization/TStdContainerDeSerializer.h"
#include "framework/core/serialization/TStdContainerSerializer.h"

namespace Vesk::Audio::MIDI {

namespace {

bool IsSlotInput(const CMIDIRoutingTable::MIDIConnection& c)
{
    return c.sourceType == CMIDIRoutingTable::kPortEndpoint && c.destinationType == CMIDIRoutingTable::kSlotEndpoint;
}

constexpr const char* kConnectionsKey = "connections";
constexpr const char* kItemPrefix = "c";

// Refuses the -1 that Matches takes as a wildcard, so a search pattern with one cannot end up in
// the table. Channel 0 is valid and stands for all channels.
bool IsValid(const CMIDIRoutingTable::MIDIConnection& c)
{
    return c.sourceType >= 0 && c.sourceIndex >= 0 && c.destinationType >= 0 && c.destinationIndex >= 0 && c.channel >= 0 &&
           c.channel <= CMIDIRoutingTable::kMaxChannel;
}

// The nested object "connections" in both directions, through the list serializers.
class CConnectionsWriter : public virtual Serialization::ISerialize {
public:
    explicit CConnectionsWriter(const CMIDIRoutingTable::ConnectionList& list) : m_list(&list) {}
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        return Serialization::TStdContainerSerializer<CMIDIRoutingTable::MIDIConnection>(*m_list, kItemPrefix).Serialize(stream);
    }

private:
    // Not owned: the list must outlive the writer, which Serialize keeps only for one call.
    const CMIDIRoutingTable::ConnectionList* m_list;
};

} // namespace

const bool CMIDIRoutingTable::Registered =
    Runtime::RegisterClass(CMIDIRoutingTable::ClassId, DataModel::Objects::IDynamicPropertyValue::InterfaceId,
                           &Runtime::TObjectFactory<CMIDIRoutingTable, DataModel::Objects::IDynamicPropertyValue>::GetInstance());

// MIDIConnection

CMIDIRoutingTable::MIDIConnection::MIDIConnection(std::int32_t sourceType_, std::int32_t sourceIndex_,
                                                  std::int32_t destinationType_, std::int32_t destinationIndex_,
                                                  std::int32_t channel_)
    : sourceType(sourceType_), sourceIndex(sourceIndex_), destinationType(destinationType_), destinationIndex(destinationIndex_),
      channel(channel_)
{
}

bool CMIDIRoutingTable::MIDIConnection::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteInt("sourceType", sourceType);
    // The call stands before "&& ok", so the remaining fields are still written after a failure.
    // The reading below follows the same pattern.
    ok = stream.WriteInt("sourceIndex", sourceIndex) && ok;
    ok = stream.WriteInt("destinationType", destinationType) && ok;
    ok = stream.WriteInt("destinationIndex", destinationIndex) && ok;
    ok = stream.WriteInt("channel", channel) && ok;
    return ok;
}

bool CMIDIRoutingTable::MIDIConnection::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool ok = stream.ReadInt("sourceType", sourceType);
    ok = stream.ReadInt("sourceIndex", sourceIndex) && ok;
    ok = stream.ReadInt("destinationType", destinationType) && ok;
    ok = stream.ReadInt("destinationIndex", destinationIndex) && ok;
    ok = stream.ReadInt("channel", channel) && ok;
    // An incremental stream may leave fields out, so a failed read is no error there.
    return ok || stream.IsIncremental();
}

bool CMIDIRoutingTable::MIDIConnection::operator==(const MIDIConnection& other) const
{
    return SameEndpoints(other) && channel == other.channel;
}

bool CMIDIRoutingTable::MIDIConnection::operator<(const MIDIConnection& other) const
{
    // The channel is compared last. Connections between the same endpoints therefore stand
    // together, with channel 0 ahead of the others, and both EndpointsRun and Normalize depend on
    // this.
    const std::int32_t a[] = {sourceType, sourceIndex, destinationType, destinationIndex, channel};
    const std::int32_t b[] = {other.sourceType, other.sourceIndex, other.destinationType, other.destinationIndex, other.channel};
    for (int i = 0; i < 5; ++i)
        if (a[i] != b[i])
            return a[i] < b[i];
    return false;
}

bool CMIDIRoutingTable::MIDIConnection::SameEndpoints(const MIDIConnection& other) const
{
    return sourceType == other.sourceType && sourceIndex == other.sourceIndex && destinationType == other.destinationType &&
           destinationIndex == other.destinationIndex;
}

bool CMIDIRoutingTable::MIDIConnection::Matches(const MIDIConnection& pattern) const
{
    // The wildcard is -1 for the four endpoint fields but 0 for the channel. A pattern with
    // channel 0 thus matches connections of every channel and cannot pick out just the channel-0
    // one.
    auto field = [](std::int32_t value, std::int32_t wanted) { return wanted == -1 || value == wanted; };
    return field(sourceType, pattern.sourceType) && field(sourceIndex, pattern.sourceIndex) &&
           field(destinationType, pattern.destinationType) && field(destinationIndex, pattern.destinationIndex) &&
           (pattern.channel == 0 || channel == pattern.channel);
}

// CMIDIRoutingTable

void* CMIDIRoutingTable::GetMember(const char* id)
{
    // The pointer loses its type here, so it may only be cast back to CMIDIRoutingTable, as Equals
    // does.
    return id != nullptr && std::strcmp(id, ClassId) == 0 ? static_cast<void*>(this) : nullptr;
}

const void* CMIDIRoutingTable::GetMember(const char* id) const
{
    return id != nullptr && std::strcmp(id, ClassId) == 0 ? static_cast<const void*>(this) : nullptr;
}

DataModel::Objects::IDynamicPropertyValue* CMIDIRoutingTable::Clone() const
{
    return new CMIDIRoutingTable(*this);
}

bool CMIDIRoutingTable::Equals(const DataModel::Objects::IDynamicPropertyValue& other) const
{
    const auto* table = static_cast<const CMIDIRoutingTable*>(other.QueryInterfaceConst(ClassId));
    // Both lists are in sorted form, so tables with the same connections are equal whatever order
    // these were added in.
    return table != nullptr && table->m_connections == m_connections;
}

bool CMIDIRoutingTable::Serialize(Serialization::IWriteDataStream& stream) const
{
    const CConnectionsWriter writer(m_connections);
    (void)stream.WriteObject(kConnectionsKey, writer);
    return true;
}

bool CMIDIRoutingTable::DeSerialize(const Serialization::IReadDataStream& stream)
{
    Serialization::TStdContainerDeSerializer<MIDIConnection> reader(m_connections, kItemPrefix);
    const bool read = stream.ReadObject(kConnectionsKey, reader);
    // A preset is outside input: the router must only ever see the form AddConnection keeps.
    Normalize();
    return read || stream.IsIncremental();
}

bool CMIDIRoutingTable::AddConnection(const MIDIConnection& connection)
{
    if (!IsValid(connection))
        return false;
    // The list is sorted, so the connections between the same endpoints are neighbours: the run
    // is looked for from the end, where a table built in order adds its connections.
    auto [first, last] = EndpointsRun(connection);
    // Must come before the erasing below: otherwise adding a channel-0 connection that is already
    // there would erase it, insert it again and report a change.
    for (auto it = first; it != last; ++it)
        if (*it == connection)
            return false;
    // A channel-0 connection passes every channel: it replaces or stays instead of the others.
    bool replaced = false;
    // With channels 2 and 5 in the run, adding channel 0 erases both, and adding channel 3 erases
    // neither. With only channel 0 in the run, adding channel 3 erases it, which narrows the route
    // to channel 3.
    for (auto it = first; it != last;) {
        if (connection.channel == 0 || it->channel == 0) {
            it = m_connections.erase(it);
            replaced = true;
        } else {
            ++it;
        }
    }
    // Adding without replacing can only raise the flag, so nothing needs checking once it is set.
    // A replacement may also lower it, and is left to the full count after the insertion.
    if (!replaced && !m_assemblesSlotInput && IsSlotInput(connection)) {
        // One more input: it assembles when filtered or when its slot has another input.
        m_assemblesSlotInput =
            connection.channel != 0 || std::any_of(m_connections.begin(), m_connections.end(), [&](const MIDIConnection& c) {
                // The new connection is not in the list yet, so it cannot be mistaken for the
                // slot's other input.
                return IsSlotInput(c) && c.destinationIndex == connection.destinationIndex;
            });
    }
    // The new connection goes after its equals, where the stable sort of the whole list would
    // put it: after the run's connections of a lower channel.
    auto place = last;
    // last lies outside the run, so the erasing left it valid. With channels 2 and 5 in the run,
    // channel 3 steps back over 5, stops at 2 and goes between them.
    while (place != m_connections.begin() && connection < *std::prev(place))
        --place;
    m_connections.insert(place, connection);
    if (replaced)
        UpdateAssembly();
    return true;
}

// Finds the stretch of connections with the same endpoints, whatever their channels. When there is
// none, both iterators are equal and mark the place where such a connection belongs. The list must
// be sorted.
std::pair<CMIDIRoutingTable::ConnectionList::iterator, CMIDIRoutingTable::ConnectionList::iterator>
CMIDIRoutingTable::EndpointsRun(const MIDIConnection& connection)
{
    const auto endpointsAbove = [&connection](const MIDIConnection& c) {
        const std::int32_t a[] = {c.sourceType, c.sourceIndex, c.destinationType, c.destinationIndex};
        const std::int32_t b[] = {connection.sourceType, connection.sourceIndex, connection.destinationType,
                                  connection.destinationIndex};
        // The arguments are swapped on purpose: the result is true when c's endpoints come after
        // the connection's. Equal endpoints give false, which ends the first loop at the end of
        // the run.
        return std::lexicographical_compare(std::begin(b), std::end(b), std::begin(a), std::end(a));
    };
    auto last = m_connections.end();
    while (last != m_connections.begin() && endpointsAbove(*std::prev(last)))
        --last;
    auto first = last;
    while (first != m_connections.begin() && std::prev(first)->SameEndpoints(connection))
        --first;
    return {first, last};
}

bool CMIDIRoutingTable::RemoveConnections(const MIDIConnection& pattern)
{
    const auto before = m_connections.size();
    m_connections.remove_if([&](const MIDIConnection& existing) { return existing.Matches(pattern); });
    // A removal can lower the flag, for example when a slot fed by two ports keeps only one of
    // them.
    UpdateAssembly();
    return m_connections.size() != before;
}

// Returns end when nothing matches. To go through all matches, call it again from the element
// after the last one found.
CMIDIRoutingTable::ConstIterator CMIDIRoutingTable::FindConnection(ConstIterator start, ConstIterator end,
                                                                   const MIDIConnection& pattern)
{
    for (; start != end; ++start)
        if (start->Matches(pattern))
            return start;
    return end;
}

// The order of the steps matters: invalid connections go first, so that they cannot displace valid
// ones, and the duplicate search needs the sorted list.
void CMIDIRoutingTable::Normalize()
{
    m_connections.remove_if([](const MIDIConnection& c) { return !IsValid(c); });
    SortConnections();
    // Sorted, so equal connections are neighbours and the channel-0 connection of a pair of
    // endpoints comes first among them.
    auto it = m_connections.begin();
    while (it != m_connections.end()) {
        auto next = std::next(it);
        // Channels 0, 0 and 4 between the same endpoints shrink to a single 0, while 2, 2 and 5
        // become 2 and 5. Only elements after it are erased, so it stays valid throughout.
        while (next != m_connections.end() && next->SameEndpoints(*it) && (*next == *it || it->channel == 0))
            next = m_connections.erase(next);
        it = next;
    }
    UpdateAssembly();
}

void CMIDIRoutingTable::SortConnections()
{
    // std::list::sort is a stable merge sort.
    m_connections.sort();
}

// Works the flag out afresh from the whole list. It allocates, as adding a connection does, so the
// table is not to be changed on the audio thread.
void CMIDIRoutingTable::UpdateAssembly()
{
    // The slots that take input, each once unless several connections feed it.
    std::vector<std::int32_t> slots;
    m_assemblesSlotInput = false;
    for (const MIDIConnection& c : m_connections) {
        if (!IsSlotInput(c))
            continue;
        // One filtered input settles the answer, since its events must be picked out one by one.
        if (c.channel != 0) {
            m_assemblesSlotInput = true;
            return;
        }
        slots.push_back(c.destinationIndex);
    }
    // The list is ordered by source first, so connections to the same slot need not be neighbours.
    // Ports 0 and 3 feeding slot 2 and port 1 feeding slot 1 give 2, 1, 2; sorted to 1, 2, 2, the
    // repeated slot shows up.
    std::sort(slots.begin(), slots.end());
    m_assemblesSlotInput = std::adjacent_find(slots.begin(), slots.end()) != slots.end();
}

} // namespace Vesk::Audio::MIDI
