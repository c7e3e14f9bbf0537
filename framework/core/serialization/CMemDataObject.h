#pragma once
#include "framework/core/serialization/IReadWriteDataStream.h"
#include "framework/core/serialization/ISerializable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vesk::Serialization {

class CDataBuffer;

// The in-memory store of named typed values: one typed value buffer per name. Its byte block ("VsMm")
// is the message body of the network link; saved into another store it writes "ids" and "data".
//
// Entries are kept in a vector in insertion order (the order is no part of any format). Small
// objects, the usual nested ones, are searched linearly by hash; from kIndexedFrom entries on, an
// open-addressing index over the hashes keeps lookups constant-time. A write to a present name
// replaces its buffer in place.
class CMemDataObject : public virtual IReadWriteDataStream, public virtual ISerializable {
public:
    // Writes every entry as a nested object holding the buffer's "type" and "value".
    class CMemDataSerializer : public virtual ISerialize {
    public:
        explicit CMemDataSerializer(const CMemDataObject& object) : m_object(&object) {}
        bool Serialize(IWriteDataStream& stream) const override;

    private:
        const CMemDataObject* m_object;
    };

    // Reads the named entries back, in place for existing names, creating the others.
    class CMemDataDeSerializer : public virtual IDeSerialize {
    public:
        CMemDataDeSerializer(CMemDataObject& object, const std::vector<const char*>& names) : m_object(&object), m_names(&names)
        {
        }
        bool DeSerialize(const IReadDataStream& stream) override;

    private:
        CMemDataObject* m_object;
        const std::vector<const char*>* m_names;
    };

    explicit CMemDataObject(const Containers::IConstNamedAttributes* context = nullptr);
    CMemDataObject(const CMemDataObject& other);
    CMemDataObject& operator=(const CMemDataObject&) = delete;
    ~CMemDataObject() override;

    // Set by users when the object carries a partial set of values.
    bool m_incremental = false;

    // IReadDataStream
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

    // IWriteDataStream: a write replaces any earlier value of the name, whatever its kind. A null or
    // empty name stores nothing (and still reports true).
    [[nodiscard]] bool WriteBool(const char* name, const bool& value) override;
    [[nodiscard]] bool WriteInt(const char* name, const std::int32_t& value) override;
    [[nodiscard]] bool WriteInt64(const char* name, const std::int64_t& value) override;
    [[nodiscard]] bool WriteFloat(const char* name, const float& value) override;
    [[nodiscard]] bool WriteDouble(const char* name, const double& value) override;
    [[nodiscard]] bool WriteString(const char* name, const char* text) override;
    [[nodiscard]] bool WriteData(const char* name, const void* data, std::size_t size) override;
    [[nodiscard]] bool WriteObject(const char* name, const ISerialize& object) override;

    bool RemoveValue(const char* name);
    void Clear();

    bool Serialize(IWriteDataStream& stream) const override;
    bool DeSerialize(const IReadDataStream& stream) override;

    // Copies every value into another stream with the write of its kind; true when all were written.
    bool WriteValuesTo(IWriteDataStream& stream) const;

    // The byte block: "VsMm", a little-endian 64-bit entry count, then the entries.
    std::size_t GetBinarySize() const;
    // The caller provides at least GetBinarySize() bytes; size receives the bytes written.
    bool WriteBinary(unsigned char* block, std::size_t& size) const;
    // size: the bytes available on entry, the bytes used on return. A malformed block is refused as a
    // whole: the object is then left empty and size is 0.
    bool ReadBinary(const unsigned char* block, std::size_t& size);

    std::size_t GetCount() const { return m_entries.size(); }
    // The buffer of a name, or null.
    const CDataBuffer* GetBuffer(const char* name) const;
    // Calls visit(name, buffer) for every entry in iteration order.
    template <class F>
    void ForEach(F&& visit) const
    {
        for (const CEntry& entry : m_entries)
            visit(static_cast<const char*>(entry.name), *entry.buffer);
    }

private:
    friend class CDataBuffer;

    // One named value: an owned copy of the name (array new), the name's hash and the owned buffer.
    struct CEntry {
        char* name;
        std::uint64_t hash;
        CDataBuffer* buffer;
    };
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
    // Objects with fewer entries are searched linearly; larger ones through the index.
    static constexpr std::size_t kIndexedFrom = 16;

    CDataBuffer* Find(const char* name) const;
    // The position of a name in the entries, kNotFound when absent (or null).
    std::size_t FindPosition(const char* name, std::uint64_t hash) const;
    // Stores the buffer under a copy of the name, replacing nothing; false (buffer deleted) when the
    // name is null, empty or present.
    bool Insert(const char* name, CDataBuffer* buffer);
    void Append(const char* name, std::uint64_t hash, CDataBuffer* buffer);
    // Removes the entries whose doomed flag is set, keeping the order of the others.
    void EraseMarked(const std::vector<bool>& doomed);
    // The index: slots hold a position plus one (0 = empty), linear probing.
    void IndexEntry(std::size_t position);
    void RebuildIndex();
    template <class Write>
    bool StoreWritten(const char* name, Write write);
    bool ReadBinaryAt(const unsigned char* block, std::size_t& size, int depth);

    std::vector<CEntry> m_entries;
    std::vector<std::uint32_t> m_index;
    const Containers::IConstNamedAttributes* m_context;
};

} // namespace Vesk::Serialization
