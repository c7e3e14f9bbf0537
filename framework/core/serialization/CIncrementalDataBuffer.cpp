/*
 * Stores one typed value as a type code, a length and an owned payload: heap bytes, or a nested
 * snapshot for an Object. Every setter first calls Release and then fills in the new payload, so a
 * buffer can be reused for a value of another type. Getters and comparisons check the type code
 * before they look at the payload, and nothing is converted between types. A null payload with a
 * type other than None is a valid value, namely a null string or empty bytes.
 */
#include "framework/core/serialization/CIncrementalDataBuffer.h"

#include "framework/core/serialization/CIncrementalMemDataObject.h"
#include "framework/core/serialization/HeldBytes.h"
#include "framework/core/serialization/ISerializable.h"

#include <cstring>

namespace Vesk::Serialization {

namespace {
enum : std::int32_t {
    eNone = 0,
    eObject = 1,
    eBool = 2,
    eInt32 = 3,
    eFloat32 = 4,
    eFloat64 = 5,
    eString = 6,
    eBytes = 7,
    eInt64 = 8
};
// The length an Object value records: it only marks the value as present.
constexpr std::uint64_t kObjectLength = 1;
} // namespace

CIncrementalDataBuffer::~CIncrementalDataBuffer()
{
    Release();
}

// Leaves the buffer as None with null pointers, so a repeated call is harmless; m_context stays.
// The delete of m_object needs the complete snapshot class, which the header only forward
// declares.
void CIncrementalDataBuffer::Release()
{
    delete[] m_bytes;
    m_bytes = nullptr;
    delete m_object;
    m_object = nullptr;
    m_length = 0;
    m_type = eNone;
}

// The type must match exactly: a held Int32 is not readable through GetInt64.
template <class T>
bool CIncrementalDataBuffer::GetFixed(std::int32_t type, T& value) const
{
    return m_type == type && CopyHeldFixed(m_bytes, m_length, value);
}

template <class T>
void CIncrementalDataBuffer::SetFixed(std::int32_t type, const T& value)
{
    Release();
    m_bytes = new unsigned char[sizeof(T)];
    std::memcpy(m_bytes, &value, sizeof(T));
    m_length = sizeof(T);
    m_type = type;
}

bool CIncrementalDataBuffer::GetBool(bool& value) const
{
    // A Bool is held as one byte, whatever sizeof(bool) is, and any nonzero byte reads as true.
    unsigned char byte = 0;
    if (!GetFixed(eBool, byte))
        return false;
    value = byte != 0;
    return true;
}

bool CIncrementalDataBuffer::GetInt(std::int32_t& value) const
{
    return GetFixed(eInt32, value);
}
bool CIncrementalDataBuffer::GetInt64(std::int64_t& value) const
{
    return GetFixed(eInt64, value);
}
bool CIncrementalDataBuffer::GetFloat(float& value) const
{
    return GetFixed(eFloat32, value);
}
bool CIncrementalDataBuffer::GetDouble(double& value) const
{
    return GetFixed(eFloat64, value);
}

bool CIncrementalDataBuffer::GetString(char*& text) const
{
    if (m_type != eString)
        return false;
    // A held null string is a successful read that yields null; false is kept for a value of
    // another type.
    if (m_bytes == nullptr || m_length == 0) {
        text = nullptr;
        return true;
    }
    // The caller owns this array and frees it with delete[]. The held length counts the
    // terminator, so the copy is terminated too.
    text = new char[m_length];
    std::memcpy(text, m_bytes, m_length);
    return true;
}

bool CIncrementalDataBuffer::GetData64(unsigned char*& data, std::size_t& size) const
{
    if (m_type != eBytes)
        return false;
    CopyHeldBytes(m_bytes, m_length, data, size);
    return true;
}

bool CIncrementalDataBuffer::GetData(unsigned char*& data, std::int32_t& size) const
{
    std::size_t size64 = 0;
    if (!GetData64(data, size64))
        return false;
    size = static_cast<std::int32_t>(size64);
    return true;
}

// With a null buffer this only reports the length. For 10 held bytes, a size of 4 returns false,
// copies nothing and sets size to 10; a size of 16 copies 10 bytes and also sets size to 10.
bool CIncrementalDataBuffer::GetDataInto(void* buffer, std::size_t& size) const
{
    if (m_type != eBytes)
        return false;
    if (buffer == nullptr) {
        size = m_length;
        return true;
    }
    if (size < m_length) {
        size = m_length;
        return false;
    }
    // Empty bytes have a null payload, which must not be passed to memcpy even for zero bytes.
    if (m_length > 0)
        std::memcpy(buffer, m_bytes, m_length);
    size = m_length;
    return true;
}

bool CIncrementalDataBuffer::GetObject(IDeSerialize& object) const
{
    // False can mean that no object is held or, below, that the object's own DeSerialize failed.
    if (m_type != eObject || m_object == nullptr)
        return false;
    return object.DeSerialize(*m_object);
}

void CIncrementalDataBuffer::SetBool(bool value)
{
    const unsigned char byte = value ? 1 : 0;
    SetFixed(eBool, byte);
}

void CIncrementalDataBuffer::SetInt(std::int32_t value)
{
    SetFixed(eInt32, value);
}
void CIncrementalDataBuffer::SetInt64(std::int64_t value)
{
    SetFixed(eInt64, value);
}
void CIncrementalDataBuffer::SetFloat(float value)
{
    SetFixed(eFloat32, value);
}
void CIncrementalDataBuffer::SetDouble(double value)
{
    SetFixed(eFloat64, value);
}

void CIncrementalDataBuffer::SetString(const char* text)
{
    Release();
    m_bytes = NewHeldText(text, m_length);
    m_type = eString;
}

void CIncrementalDataBuffer::SetData(const void* data, std::size_t size)
{
    Release();
    // Null data and a zero size both end up as Bytes with a null payload and length 0, which
    // EqualsData relies on.
    if (data != nullptr && size > 0) {
        m_bytes = new unsigned char[size];
        std::memcpy(m_bytes, data, size);
        m_length = size;
    }
    m_type = eBytes;
}

bool CIncrementalDataBuffer::SetObject(const ISerialize& object, const CIncrementalDataBuffer* previous, bool& unchanged)
{
    Release();
    // Without a previous Object value there is no base to compare with, and the nested snapshot
    // starts from null.
    const CIncrementalMemDataObject* base = previous != nullptr && previous->m_type == eObject ? previous->m_object : nullptr;
    m_object = new CIncrementalMemDataObject(base, false, m_context);
    m_type = eObject;
    m_length = kObjectLength;
    const bool result = object.Serialize(*m_object);
    unchanged = m_object->IsUnchanged();
    // The base only served the comparison; a kept pointer could outlive the record that owns it.
    m_object->SetBase(nullptr);
    return result;
}

// Ownership passes to this buffer, which later frees the snapshot with delete. It must not be the
// one already held, since Release deletes that first.
void CIncrementalDataBuffer::AdoptObject(CIncrementalMemDataObject* object)
{
    Release();
    m_object = object;
    m_type = eObject;
    m_length = kObjectLength;
}

bool CIncrementalDataBuffer::EqualsBool(bool value) const
{
    bool held = false;
    return GetBool(held) && held == value;
}

bool CIncrementalDataBuffer::EqualsInt(std::int32_t value) const
{
    std::int32_t held = 0;
    return GetInt(held) && held == value;
}

bool CIncrementalDataBuffer::EqualsInt64(std::int64_t value) const
{
    std::int64_t held = 0;
    return GetInt64(held) && held == value;
}

// Compares as numbers: 0.0 matches -0.0 and a NaN matches nothing, whereas Equals compares the
// stored bytes.
bool CIncrementalDataBuffer::EqualsFloat(float value) const
{
    float held = 0;
    return GetFloat(held) && held == value;
}

bool CIncrementalDataBuffer::EqualsDouble(double value) const
{
    double held = 0;
    return GetDouble(held) && held == value;
}

bool CIncrementalDataBuffer::EqualsString(const char* text) const
{
    if (m_type != eString)
        return false;
    // A held null matches only a null text, not an empty one.
    if (text == nullptr || m_bytes == nullptr)
        return text == nullptr && m_bytes == nullptr;
    // The terminator counts: "ab" needs a held length of 3. Checking the length first keeps memcmp
    // inside both blocks.
    return std::strlen(text) + 1 == m_length && std::memcmp(text, m_bytes, m_length) == 0;
}

bool CIncrementalDataBuffer::EqualsData(const void* data, std::size_t size) const
{
    if (m_type != eBytes)
        return false;
    if (data == nullptr || size == 0 || m_bytes == nullptr)
        return (data == nullptr || size == 0) && m_bytes == nullptr;
    return size == m_length && std::memcmp(data, m_bytes, size) == 0;
}

bool CIncrementalDataBuffer::Equals(const CIncrementalDataBuffer& other) const
{
    if (m_length != other.m_length || m_type != other.m_type)
        return false;
    if (m_type == eObject)
        return m_object == other.m_object;
    // Reached with equal types and lengths; two null payloads are equal, such as two empty Bytes
    // values.
    if (m_bytes == nullptr || other.m_bytes == nullptr)
        return m_bytes == other.m_bytes;
    return std::memcmp(m_bytes, other.m_bytes, m_length) == 0;
}

} // namespace Vesk::Serialization
