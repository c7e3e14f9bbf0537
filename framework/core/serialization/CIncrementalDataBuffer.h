#pragma once
#include <cstddef>
#include <cstdint>

namespace Vesk::Containers {
class IConstNamedAttributes;
}

namespace Vesk::Serialization {

class CIncrementalMemDataObject;
class IDeSerialize;
class ISerialize;

// One typed value of an undo snapshot. Type codes are those of the typed value buffer (1 Object,
// 2 Bool, 3 Int32, 4 Float32, 5 Float64, 6 String, 7 Bytes, 8 Int64; 0 none).
class CIncrementalDataBuffer {
public:
    explicit CIncrementalDataBuffer(const Containers::IConstNamedAttributes* context = nullptr) : m_context(context) {}
    CIncrementalDataBuffer(const CIncrementalDataBuffer&) = delete;
    CIncrementalDataBuffer& operator=(const CIncrementalDataBuffer&) = delete;
    virtual ~CIncrementalDataBuffer();

    std::int32_t GetType() const { return m_type; }
    const CIncrementalMemDataObject* GetObjectSnapshot() const { return m_object; }

    virtual bool GetBool(bool& value) const;
    virtual bool GetInt(std::int32_t& value) const;
    virtual bool GetInt64(std::int64_t& value) const;
    virtual bool GetFloat(float& value) const;
    virtual bool GetDouble(double& value) const;
    virtual bool GetString(char*& text) const;
    virtual bool GetData(unsigned char*& data, std::int32_t& size) const;
    virtual bool GetData64(unsigned char*& data, std::size_t& size) const;
    virtual bool GetDataInto(void* buffer, std::size_t& size) const;
    virtual bool GetObject(IDeSerialize& object) const;

    virtual void SetBool(bool value);
    virtual void SetInt(std::int32_t value);
    virtual void SetInt64(std::int64_t value);
    virtual void SetFloat(float value);
    virtual void SetDouble(double value);
    virtual void SetString(const char* text);
    virtual void SetData(const void* data, std::size_t size);
    // Writes the object into a new nested snapshot based on the previous buffer's nested snapshot (when
    // it holds one); unchanged receives whether the nested snapshot equals that base. Returns the
    // object's Serialize result.
    virtual bool SetObject(const ISerialize& object, const CIncrementalDataBuffer* previous, bool& unchanged);

    virtual bool EqualsBool(bool value) const;
    virtual bool EqualsInt(std::int32_t value) const;
    virtual bool EqualsInt64(std::int64_t value) const;
    virtual bool EqualsFloat(float value) const;
    virtual bool EqualsDouble(double value) const;
    virtual bool EqualsString(const char* text) const;
    virtual bool EqualsData(const void* data, std::size_t size) const;
    // Same type and length and equal bytes; two distinct Object values are never equal.
    virtual bool Equals(const CIncrementalDataBuffer& other) const;

    // Takes over a nested snapshot as an Object value (used by the difference of two snapshots).
    void AdoptObject(CIncrementalMemDataObject* object);

private:
    template <class T>
    bool GetFixed(std::int32_t type, T& value) const;
    template <class T>
    void SetFixed(std::int32_t type, const T& value);
    void Release();

    std::uint64_t m_length = 0;
    std::int32_t m_type = 0;
    unsigned char* m_bytes = nullptr;
    CIncrementalMemDataObject* m_object = nullptr;
    const Containers::IConstNamedAttributes* m_context;
};

} // namespace Vesk::Serialization
