#pragma once
#include <cstdint>
#include <list>
#include <utility>

#include "framework/core/serialization/ISerializable.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::Audio::MIDI {

// Which MIDI sources feed which destinations inside the mixer: a sorted list of connections,
// each from a source endpoint to a destination endpoint (type 0 a router port, type 1 an
// effect slot), optionally limited to one MIDI channel. It is a custom-property value: once
// stored as a property's value it is never modified; editors change clones.
class CMIDIRoutingTable : public virtual DataModel::Objects::IDynamicPropertyValue {
public:
    static constexpr const char* ClassId = "{8AEA2701-2745-4DF5-A676-A38410DC2723}";
    static constexpr const char* InterfaceId = DataModel::Objects::IDynamicPropertyValue::InterfaceId;
    static constexpr int kPortEndpoint = 0;
    static constexpr int kSlotEndpoint = 1;
    static constexpr int kMaxChannel = 16;
    // The outcome of the start-up registration with the class registry.
    static const bool Registered;

    // One connection. As a search pattern, -1 in an endpoint field matches any value and
    // channel 0 matches any channel.
    class MIDIConnection : public virtual Serialization::ISerializable {
    public:
        MIDIConnection() = default;
        MIDIConnection(std::int32_t sourceType, std::int32_t sourceIndex, std::int32_t destinationType,
                       std::int32_t destinationIndex, std::int32_t channel = 0);
        MIDIConnection(const MIDIConnection& other) = default;
        MIDIConnection& operator=(const MIDIConnection& other) = default;
        ~MIDIConnection() override = default;

        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;

        // All five fields equal.
        bool operator==(const MIDIConnection& other) const;
        // Field by field in declaration order.
        bool operator<(const MIDIConnection& other) const;
        bool SameEndpoints(const MIDIConnection& other) const;
        bool Matches(const MIDIConnection& pattern) const;

        std::int32_t sourceType = -1;
        std::int32_t sourceIndex = -1;
        std::int32_t destinationType = -1;
        std::int32_t destinationIndex = -1;
        // 0 = all channels; 1-16 only that channel (system and SysEx messages always pass).
        std::int32_t channel = 0;
    };

    using ConnectionList = std::list<MIDIConnection>;
    using ConstIterator = ConnectionList::const_iterator;

    CMIDIRoutingTable() = default;
    CMIDIRoutingTable(const CMIDIRoutingTable& other) = default;
    CMIDIRoutingTable& operator=(const CMIDIRoutingTable& other) = default;
    ~CMIDIRoutingTable() override = default;

    // IDynamicPropertyValue: the table answers only its class identifier.
    void* GetMember(const char* id) override;
    const void* GetMember(const char* id) const override;
    DataModel::Objects::IDynamicPropertyValue* Clone() const override;
    bool Equals(const DataModel::Objects::IDynamicPropertyValue& other) const override;
    const char* GetTypeId() const override { return ClassId; }
    // Writes the object "connections" holding "cCount" and c0, c1, ...; always answers true.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads into the existing list (in place), then sorts and normalises it.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // False (table unchanged) for a negative field, a channel above 16 or an existing equal
    // connection. A channel-0 connection replaces every connection of its endpoints; a
    // channel connection replaces a channel-0 one of its endpoints.
    bool AddConnection(const MIDIConnection& connection);
    // Removes every connection matching the pattern; true when any was removed.
    bool RemoveConnections(const MIDIConnection& pattern);
    // The first connection at or after start that matches the pattern, or end.
    static ConstIterator FindConnection(ConstIterator start, ConstIterator end, const MIDIConnection& pattern);

    ConstIterator begin() const { return m_connections.begin(); }
    ConstIterator end() const { return m_connections.end(); }
    int GetCount() const { return static_cast<int>(m_connections.size()); }
    const ConnectionList& GetConnections() const { return m_connections; }

    // Whether some slot's input must be assembled (from several ports, or filtered by channel):
    // its router client then needs room for that. Kept up to date by every change of the list.
    // Audio thread: no allocation, no lock.
    [[nodiscard]] bool AssemblesSlotInput() const noexcept { return m_assemblesSlotInput; }

    // Brings a list from outside (a preset) to the form AddConnection keeps: connections with
    // a negative field or a channel above 16 are removed, duplicates are removed, and where a
    // pair of endpoints has a channel-0 connection besides channel connections only the
    // channel-0 one stays (it already passes every channel). The list ends sorted.
    void Normalize();

private:
    // The connections between the endpoints of this one (an empty run where it would go).
    std::pair<ConnectionList::iterator, ConnectionList::iterator> EndpointsRun(const MIDIConnection& connection);
    void SortConnections();
    void UpdateAssembly();

    ConnectionList m_connections;
    bool m_assemblesSlotInput = false;
};

} // namespace Vesk::Audio::MIDI
