#pragma once
#include "framework/core/coreutilities/CCharEquals.h"
#include "framework/core/coreutilities/CCharHash.h"
#include "framework/core/serialization/CIncrementalDataBuffer.h"
#include "framework/core/serialization/IReadWriteDataStream.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace Vesk::Serialization {

// One undo snapshot: a store written against the previous snapshot (its base). Every value equal to the
// base's value of the same name shares the base's record instead of a copy, so a step costs memory in
// proportion to what changed, and a snapshot in which nothing changed is recognised.
class CIncrementalMemDataObject : public virtual IReadWriteDataStream {
public:
    // A value record shared between snapshots; it destroys itself with its last reference.
    class CSharedValue {
    public:
        explicit CSharedValue(const Containers::IConstNamedAttributes* context) : m_buffer(context) {}
        void AddRef() { ++m_count; }
        void Release()
        {
            if (--m_count == 0)
                delete this;
        }
        std::int32_t GetCount() const { return m_count; }
        CIncrementalDataBuffer& GetBuffer() { return m_buffer; }
        const CIncrementalDataBuffer& GetBuffer() const { return m_buffer; }

    private:
        ~CSharedValue() = default;
        CIncrementalDataBuffer m_buffer;
        std::int32_t m_count = 1;
    };

    CIncrementalMemDataObject(const CIncrementalMemDataObject* base, bool partial,
                              const Containers::IConstNamedAttributes* context);
    explicit CIncrementalMemDataObject(const Containers::IConstNamedAttributes* context = nullptr);
    CIncrementalMemDataObject(const CIncrementalMemDataObject&) = delete;
    CIncrementalMemDataObject& operator=(const CIncrementalMemDataObject&) = delete;
    ~CIncrementalMemDataObject() override;

    bool IsIncremental() const override;
    [[nodiscard]] bool ReadBool(const char* name, bool& value) const override;
    [[nodiscard]] bool ReadInt(const char* name, std::int32_t& value) const override;
    [[nodiscard]] bool ReadInt64(const char* name, std::int64_t& value) const override;
    [[nodiscard]] bool ReadFloat(const char* name, float& value) const override;
    [[nodiscard]] bool ReadDouble(const char* name, double& value) const override;
    [[nodiscard]] bool ReadString(const char* name, char*& text) const override;
    [[nodiscard]] bool ReadData(const char* name, unsigned char*& data, std::int32_t& size) const override;
    [[nodiscard]] bool ReadData64(const char* name, unsigned char*& data, std::size_t& size) const override;
    [[nodiscard]] bool ReadObject(const char* name, IDeSerialize& object) const override;
    [[nodiscard]] bool ReadDataInto(const char* name, void* buffer, std::size_t& capacity) const override;
    const Containers::IConstNamedAttributes* GetContext() const override;
    bool HasValue(const char* name) const override;

    [[nodiscard]] bool WriteBool(const char* name, const bool& value) override;
    [[nodiscard]] bool WriteInt(const char* name, const std::int32_t& value) override;
    [[nodiscard]] bool WriteInt64(const char* name, const std::int64_t& value) override;
    [[nodiscard]] bool WriteFloat(const char* name, const float& value) override;
    [[nodiscard]] bool WriteDouble(const char* name, const double& value) override;
    [[nodiscard]] bool WriteString(const char* name, const char* text) override;
    [[nodiscard]] bool WriteData(const char* name, const void* data, std::size_t size) override;
    [[nodiscard]] bool WriteObject(const char* name, const ISerialize& object) override;

    void Clear();
    bool RemoveValue(const char* name);

    const CIncrementalMemDataObject* GetBase() const { return m_base; }
    void SetBase(const CIncrementalMemDataObject* base) { m_base = base; }
    void SetUnchanged(bool unchanged) { m_unchanged = unchanged; }
    // True when every value shares its record with the base and the base holds no further value: the
    // snapshot states exactly what its base states.
    bool IsUnchanged() const;
    std::size_t GetCount() const { return m_values.size(); }
    const CSharedValue* GetRecord(const char* name) const;

    // One stored value, linked to the value written after it.
    struct SWritten {
        const char* name;
        CSharedValue* record;
        const SWritten* next;
    };
    // The first value written, while the values are known in the order they were written: each was
    // written once since the last Clear and none was removed (a snapshot that a subject wrote in one
    // pass keeps it). Null when the order is not known or nothing is stored.
    const SWritten* GetFirstWritten() const { return m_writeOrderKept ? m_first : nullptr; }
    bool KeepsWriteOrder() const { return m_writeOrderKept; }

    // Writes into the empty stream target the values of newer that differ from older. Values equal in
    // both are left out and mark target partial (absent means unchanged). When older holds a value that
    // newer lacks, target holds every value of newer and stays complete, so that restoring from it also
    // removes what newer lacks. Returns whether target carries anything to apply.
    static bool Difference(const CIncrementalMemDataObject& older, const CIncrementalMemDataObject& newer,
                           CIncrementalMemDataObject& target);

private:
    using Map = std::unordered_map<const char*, SWritten, CoreUtilities::CCharHash, CoreUtilities::CCharEquals>;

    const CSharedValue* FindRecord(const char* name) const;
    const CSharedValue* FindBaseRecord(const char* name) const;
    void Insert(const char* name, CSharedValue* record);
    // The common path of the simple writes: share the base's record when equal, else store a new one.
    template <class Equal, class Set>
    bool WriteValue(const char* name, Equal equals, Set set);

    const CIncrementalMemDataObject* m_base;
    Map m_values;
    // The write order runs through the map's own entries (they keep their place while the map grows).
    SWritten* m_first = nullptr;
    SWritten* m_last = nullptr;
    bool m_writeOrderKept = true;
    bool m_unchanged;
    bool m_incremental;
    const Containers::IConstNamedAttributes* m_context;
};

} // namespace Vesk::Serialization
