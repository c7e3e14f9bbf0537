#pragma once
#include "framework/core/serialization/IReadWriteDataHolder.h"
#include "framework/core/serialization/ISerializable.h"

#include <cstddef>
#include <cstdint>

namespace Vesk::Serialization {

class CMemDataObject;
class IReadDataStream;
class IWriteDataStream;

// One typed value of a memory data object: its type code, its payload bytes (or a nested memory data
// object for an Object value) and the context handed to nested objects. The type codes are the type
// byte of the "VsMm" block and never change.
class CDataBuffer : public virtual IReadWriteDataHolder, public virtual ISerializable {
public:
    enum EType : std::int32_t {
        eNone = 0,
        eObject = 1,
        eBool = 2,
        eInt32 = 3,
        eFloat32 = 4,
        eFloat64 = 5,
        eString = 6,
        eBytes = 7,
        eInt64 = 8,
    };
    static constexpr std::int32_t kMaxType = eInt64;
    static constexpr const char* ClassId = "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";
    // Nesting limit of blocks read from outside: deeper blocks are refused instead of exhausting the stack.
    static constexpr int kMaxBinaryDepth = 64;

    explicit CDataBuffer(std::size_t length = 0, const Containers::IConstNamedAttributes* context = nullptr);
    CDataBuffer(const CDataBuffer&) = delete;
    CDataBuffer& operator=(const CDataBuffer&) = delete;
    ~CDataBuffer() override;

    void Reset();
    std::int32_t GetType() const { return m_type; }
    std::size_t GetLength() const { return m_length; }
    const CMemDataObject* GetObject() const { return m_object; }

    // IReadDataHolder
    bool IsIncremental() const override;
    bool ReadBool(bool& value) const override;
    bool ReadInt(std::int32_t& value) const override;
    bool ReadInt64(std::int64_t& value) const override;
    bool ReadFloat(float& value) const override;
    bool ReadDouble(double& value) const override;
    bool ReadString(char*& text) const override;
    bool ReadData(unsigned char*& data, std::int32_t& size) const override;
    bool ReadData64(unsigned char*& data, std::size_t& size) const override;
    bool ReadObject(IDeSerialize& object) const override;
    const Containers::IConstNamedAttributes* GetContext() const override;

    bool ReadDataInto(void* buffer, std::size_t& capacity) const;

    // IWriteDataHolder; writes cannot fail.
    bool WriteBool(const bool& value) override;
    bool WriteInt(const std::int32_t& value) override;
    bool WriteInt64(const std::int64_t& value) override;
    bool WriteFloat(const float& value) override;
    bool WriteDouble(const double& value) override;
    bool WriteString(const char* text) override;
    bool WriteData(const void* data, std::size_t size) override;
    bool WriteObject(const ISerialize& object) override;

    bool IsEqualBool(const bool& value) const;
    bool IsEqualInt(const std::int32_t& value) const;
    bool IsEqualInt64(const std::int64_t& value) const;
    bool IsEqualFloat(const float& value) const;
    bool IsEqualDouble(const double& value) const;
    bool IsEqualString(const char* text) const;
    bool IsEqualData(const void* data, std::size_t size) const;

    // The buffer as an object of a named store: "type" (the type's name) and "value".
    bool Serialize(IWriteDataStream& stream) const override;
    bool DeSerialize(const IReadDataStream& stream) override;

    const char* GetClassId() const { return ClassId; }
    // Writes the held value into a stream under a name, with the write of its kind.
    bool WriteTo(IWriteDataStream& stream, const char* name) const;

    // The per-entry halves of the memory data object's byte block: the type byte and the value.
    std::size_t GetBinarySize() const;
    bool WriteBinary(unsigned char* block, std::size_t& size) const;
    // size: the bytes available on entry, the bytes used on return (0 on failure).
    bool ReadBinary(const unsigned char* block, std::size_t& size, int depth = 0);

    // Name of a type code ("None", "Object", "Bool", ...), null for an unknown code.
    static const char* GetTypeName(std::int32_t type);

private:
    template <class T>
    bool ReadFixed(std::int32_t type, T& value) const;
    template <class T>
    void WriteFixed(std::int32_t type, const T& value);
    template <class T>
    bool IsEqualFixed(std::int32_t type, const T& value) const;
    void FreePayload();

    // The steps of DeSerialize: the type, then the value of its kind.
    static std::int32_t ReadTypeCode(const IReadDataStream& stream);
    bool DeSerializeObject(const IReadDataStream& stream, bool incremental);
    template <class T>
    bool DeSerializeFixed(const IReadDataStream& stream, std::int32_t type, bool incremental,
                          bool (IReadDataStream::*read)(const char*, T&) const, bool (CDataBuffer::*write)(const T&));
    bool DeSerializeString(const IReadDataStream& stream, bool incremental);
    bool DeSerializeBytes(const IReadDataStream& stream, bool incremental);
    bool KeepAfterFailedRead(std::int32_t type, bool incremental);

    bool m_incremental = false;
    std::size_t m_length = 0;
    std::int32_t m_type = eNone;
    // The payload: bytes for every type but Object, a nested object for Object.
    unsigned char* m_bytes = nullptr;
    CMemDataObject* m_object = nullptr;
    const Containers::IConstNamedAttributes* m_context;
};

} // namespace Vesk::Serialization
