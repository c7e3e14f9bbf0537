#pragma once
// The parameter mapping table of a mixer slot: which hosted plug-in parameters each mapped
// (macro) control drives. CParamsMappingTable holds one PluginParamIndexes per mapped control
// (its mapping slot); a mapping slot holds the PluginParamIndex entries of the parameters that
// control drives, each with the part of the parameter's normalised range it spans.

#include <cstdint>

#include "audio/pluginhost/common/PluginHostClassesAnchor.h"
#include "framework/core/core/Array.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::Audio::PluginHost {

// A custom-property value: once held by a property it is never changed; code that changes a
// mapping changes a copy and sets it between the property's begin and end capture. No lock:
// main thread, or any thread that holds its own copy.
class CParamsMappingTable : public virtual DataModel::Objects::IDynamicPropertyValue {
public:
    static constexpr const char* ClassId = "{D0A22DA4-83B1-4dd4-A037-7509D066EE26}";
    // Stored counts (of mapping slots, and of entries in a slot) above this are refused.
    static constexpr std::int32_t kMaxStoredCount = 4096;
    // The outcome of the start-up registration with the class registry.
    static const bool Registered;

    // One hosted parameter: a control at normalised position c puts it at min + c * (max - min).
    class PluginParamIndex : public virtual Serialization::ISerializable {
    public:
        PluginParamIndex() = default;
        PluginParamIndex(std::int32_t plugin, std::int32_t param, double low = 0.0, double high = 1.0)
            : pluginPropIndex(plugin), paramIndex(param), min(low), max(high)
        {
        }
        PluginParamIndex(const PluginParamIndex& other) = default;
        PluginParamIndex& operator=(const PluginParamIndex& other) = default;
        ~PluginParamIndex() override = default;

        // "pluginPropIndex", "paramIndex", "min", "max".
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        // Absent bounds become 0 and 1 from a full stream; true when both indexes were read.
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;
        bool operator==(const PluginParamIndex& other) const;

        // The hosted plug-in's mapping index in the mixer, -1 for none.
        std::int32_t pluginPropIndex = -1;
        // The parameter's index in that plug-in's parameter list, -1 for none.
        std::int32_t paramIndex = -1;
        double min = 0.0;
        double max = 1.0;
    };

    // The entries of one mapped control, in order; each (plug-in, parameter) pair at most
    // once as far as Add is concerned (a stored table may hold duplicates).
    class PluginParamIndexes : public virtual Serialization::ISerializable {
    public:
        PluginParamIndexes() = default;
        PluginParamIndexes(const PluginParamIndexes& other);
        PluginParamIndexes& operator=(const PluginParamIndexes& other);
        ~PluginParamIndexes() override = default;

        // "pCount" and "p0", "p1", ...
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        // The list form, or the older single-entry form. A refused stored count leaves the
        // entries unchanged and answers false.
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;
        // The same, setting refused (and changing nothing) when a stored count was refused.
        bool DeSerialize(const Serialization::IReadDataStream& stream, bool& refused);
        bool operator==(const PluginParamIndexes& other) const;

        // Appends {plugin, param, 0, 1} unless the pair is there already.
        void Add(std::int32_t pluginPropIndex, std::int32_t paramIndex);
        // Remove every entry of the plug-in, or of the pair; the others keep their order.
        // True when at least one was removed.
        bool RemovePlugin(std::int32_t pluginPropIndex);
        bool Remove(std::int32_t pluginPropIndex, std::int32_t paramIndex);
        bool IsEmpty() const { return m_entries.GetCount() == 0; }
        int GetCount() const { return m_entries.GetCount(); }
        const PluginParamIndex& operator[](int index) const { return m_entries[index]; }
        PluginParamIndex& operator[](int index) { return m_entries[index]; }
        int GetAllocated() const { return m_entries.GetAllocated(); }

    private:
        bool ReadOlderForm(const Serialization::IReadDataStream& stream);
        template <class Predicate>
        bool RemoveIf(Predicate predicate);

        Core::Array<PluginParamIndex> m_entries{nullptr, true};
    };

    CParamsMappingTable() = default;
    // slotCount empty mapping slots.
    explicit CParamsMappingTable(int slotCount);
    // Each array allocated to exactly its used size.
    CParamsMappingTable(const CParamsMappingTable& other);
    CParamsMappingTable& operator=(const CParamsMappingTable& other);
    ~CParamsMappingTable() override = default;

    // The table itself for its class identifier, else null (also for a null identifier).
    void* GetMember(const char* id) override;
    const void* GetMember(const char* id) const override;
    DataModel::Objects::IDynamicPropertyValue* Clone() const override;
    // Same slots holding the same entries in the same order; another class is never equal.
    bool Equals(const DataModel::Objects::IDynamicPropertyValue& other) const override;
    const char* GetTypeId() const override { return ClassId; }
    // Writes the object "map" ("mCount", "m0", ...); false when a write failed.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads the object "map". A stored count above kMaxStoredCount, or one that disagrees
    // with the numbered objects stored beside it, is refused: the whole table stays as it
    // was and the answer is false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    int GetSlotCount() const { return m_slots.GetCount(); }
    // Grows (new slots empty) or shrinks the slot array.
    void SetSlotCount(int count) { m_slots.Resize(count); }
    const PluginParamIndexes& GetSlot(int index) const { return m_slots[index]; }
    PluginParamIndexes& GetSlot(int index) { return m_slots[index]; }
    int GetAllocatedSlots() const { return m_slots.GetAllocated(); }

private:
    Core::Array<PluginParamIndexes> m_slots{nullptr, true};
};

} // namespace Vesk::Audio::PluginHost
