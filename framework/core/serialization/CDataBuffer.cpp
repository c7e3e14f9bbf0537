/*
 * Holds one typed value, either as a flat byte payload or as a nested object, and moves it between
 * memory, named data streams and a compact binary block. The type code decides which of the two
 * payloads is in use and which reads succeed. Write calls set the code together with the payload,
 * and the stream reader goes through those same calls for fixed-size values and strings. The
 * binary form stores the type byte and the payload, with a length in front of flat bytes, and
 * nested objects recurse through the same layout.
 */
#include "framework/core/serialization/CDataBuffer.h"

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CMemDataObjectWriter.h"
#include "framework/core/serialization/HeldBytes.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

#include <bit>
#include <cstring>

namespace Vesk::Serialization {

namespace {

// The position of a name is its type code. Serialize writes these texts and ReadTypeCode looks
// them up again, so changing a text or the order changes what stored data means.
const char* const kTypeNames[] = {"None", "Object", "Bool", "Int32", "Float32", "Float64", "String", "Bytes", "Int64"};

// The block is little-endian; this host is too, which the build checks rather than swapping bytes.
static_assert(std::endian::native == std::endian::little, "the VsMm block code assumes a little-endian host");

void PutUInt64(unsigned char* at, std::uint64_t value)
{
    // Copied with memcpy because the length field starts one byte into the block and is usually
    // not aligned for a 64-bit access.
    std::memcpy(at, &value, sizeof value);
}

std::uint64_t GetUInt64(const unsigned char* at)
{
    std::uint64_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Registration with the class registry, so that stored buffers can be created by identifier.
const bool s_registered = Runtime::RegisterClass(CDataBuffer::ClassId, CDataBuffer::ClassId,
                                                 &Runtime::TObjectFactory<CDataBuffer, CDataBuffer>::GetInstance());

} // namespace

CDataBuffer::CDataBuffer(std::size_t length, const Containers::IConstNamedAttributes* context) : m_context(context)
{
    (void)s_registered;
    if (length > 0) {
        m_bytes = new unsigned char[length];
        m_length = length;
    }
}

CDataBuffer::~CDataBuffer()
{
    FreePayload();
}

void CDataBuffer::FreePayload()
{
    // Frees both kinds of payload but leaves m_length and m_type as they were, so a caller that
    // goes on using the buffer has to set them itself.
    delete[] m_bytes;
    m_bytes = nullptr;
    delete m_object;
    m_object = nullptr;
}

void CDataBuffer::Reset()
{
    FreePayload();
    m_length = 0;
    m_type = eNone;
}

const char* CDataBuffer::GetTypeName(std::int32_t type)
{
    // A code outside the table gives null and never indexes the array.
    return type >= 0 && type <= kMaxType ? kTypeNames[type] : nullptr;
}

bool CDataBuffer::IsIncremental() const
{
    return m_incremental;
}

const Containers::IConstNamedAttributes* CDataBuffer::GetContext() const
{
    return m_context;
}

template <class T>
bool CDataBuffer::ReadFixed(std::int32_t type, T& value) const
{
    // The type must match exactly and nothing is converted: a held Int32 cannot be read as Int64
    // or Float64.
    return m_type == type && CopyHeldFixed(m_bytes, m_length, value);
}

template <class T>
void CDataBuffer::WriteFixed(std::int32_t type, const T& value)
{
    // A second write of the same type overwrites the block in place, so repeated WriteInt calls
    // allocate once. Any other type, length or missing block drops the old payload, including a
    // nested object, before the new block is made.
    if (m_type != type || m_length != sizeof(T) || m_bytes == nullptr) {
        FreePayload();
        m_bytes = new unsigned char[sizeof(T)];
        m_length = sizeof(T);
        m_type = type;
    }
    std::memcpy(m_bytes, &value, sizeof(T));
}

template <class T>
bool CDataBuffer::IsEqualFixed(std::int32_t type, const T& value) const
{
    // The comparison is that of T itself, not of the bytes: a held NaN equals nothing, not even
    // another NaN, while -0.0 equals 0.0.
    T held{};
    return ReadFixed(type, held) && held == value;
}

bool CDataBuffer::ReadBool(bool& value) const
{
    unsigned char byte = 0;
    if (!ReadFixed(eBool, byte))
        return false;
    // Any non-zero byte counts as true, since a block read by ReadBinary may carry values other
    // than the 0 and 1 that WriteBool stores.
    value = byte != 0;
    return true;
}

bool CDataBuffer::ReadInt(std::int32_t& value) const
{
    return ReadFixed(eInt32, value);
}
bool CDataBuffer::ReadInt64(std::int64_t& value) const
{
    return ReadFixed(eInt64, value);
}
bool CDataBuffer::ReadFloat(float& value) const
{
    return ReadFixed(eFloat32, value);
}
bool CDataBuffer::ReadDouble(double& value) const
{
    return ReadFixed(eFloat64, value);
}

bool CDataBuffer::ReadString(char*& text) const
{
    if (m_type != eString)
        return false;
    // A text without a payload reads as a null pointer and still succeeds. Otherwise the caller
    // gets a new array to release with delete[].
    if (m_length == 0 || m_bytes == nullptr) {
        text = nullptr;
        return true;
    }
    // A text payload always ends with its NUL (ReadBinary adds one a block lacks).
    text = new char[m_length];
    std::memcpy(text, m_bytes, m_length);
    text[m_length - 1] = '\0';
    return true;
}

bool CDataBuffer::ReadData64(unsigned char*& data, std::size_t& size) const
{
    if (m_type != eBytes)
        return false;
    CopyHeldBytes(m_bytes, m_length, data, size);
    return true;
}

bool CDataBuffer::ReadData(unsigned char*& data, std::int32_t& size) const
{
    // Starts at 0 so that size is 0 when the held type is not Bytes; data is left untouched in
    // that case.
    std::size_t size64 = 0;
    const bool result = ReadData64(data, size64);
    size = static_cast<std::int32_t>(size64);
    return result;
}

bool CDataBuffer::ReadObject(IDeSerialize& object) const
{
    if (m_type != eObject || m_object == nullptr)
        return false;
    return object.DeSerialize(*m_object);
}

bool CDataBuffer::ReadDataInto(void* buffer, std::size_t& capacity) const
{
    if (m_type != eBytes)
        return false;
    // A null buffer asks only for the size. With 10 bytes held, a null buffer sets capacity to 10
    // and succeeds, a capacity of 16 copies 10 bytes and becomes 10, and a capacity of 4 copies
    // nothing, becomes 10 and fails, so the caller can retry with enough room.
    if (buffer == nullptr) {
        capacity = m_length;
        return true;
    }
    if (m_length == 0 || m_bytes == nullptr) {
        capacity = 0;
        return true;
    }
    if (capacity >= m_length) {
        std::memcpy(buffer, m_bytes, m_length);
        capacity = m_length;
        return true;
    }
    capacity = m_length;
    return false;
}

bool CDataBuffer::WriteBool(const bool& value)
{
    // A bool is stored as one byte of 0 or 1, which keeps the payload independent of how the
    // compiler represents bool.
    const unsigned char byte = value ? 1 : 0;
    WriteFixed(eBool, byte);
    return true;
}

bool CDataBuffer::WriteInt(const std::int32_t& value)
{
    WriteFixed(eInt32, value);
    return true;
}

bool CDataBuffer::WriteInt64(const std::int64_t& value)
{
    WriteFixed(eInt64, value);
    return true;
}

bool CDataBuffer::WriteFloat(const float& value)
{
    WriteFixed(eFloat32, value);
    return true;
}

bool CDataBuffer::WriteDouble(const double& value)
{
    WriteFixed(eFloat64, value);
    return true;
}

bool CDataBuffer::WriteString(const char* text)
{
    // The old payload is freed before the text is copied, so text must not point into it.
    FreePayload();
    m_bytes = NewHeldText(text, m_length);
    m_type = eString;
    return true;
}

bool CDataBuffer::WriteData(const void* data, std::size_t size)
{
    if (data == nullptr)
        size = 0;
    // Bytes of the same length reuse the block. In every other case the payload is freed, which
    // also nulls m_bytes and so triggers the allocation below.
    if (!(m_type == eBytes && m_length == size && m_bytes != nullptr))
        FreePayload();
    m_length = size;
    if (size > 0 && m_bytes == nullptr)
        m_bytes = new unsigned char[size];
    if (size > 0)
        std::memcpy(m_bytes, data, size);
    m_type = eBytes;
    return true;
}

bool CDataBuffer::WriteObject(const ISerialize& object)
{
    // A nested object already held is kept and serialised into again; only a buffer of another
    // type, or one without an object, gets a new one.
    if (m_type != eObject || m_object == nullptr) {
        FreePayload();
        m_length = 0;
        m_object = new CMemDataObject(m_context);
    }
    m_type = eObject;
    (void)object.Serialize(*m_object);
    return true;
}

bool CDataBuffer::IsEqualBool(const bool& value) const
{
    unsigned char byte = 0;
    // Compares truth values, so a held byte of 2 equals true.
    return ReadFixed(eBool, byte) && (byte != 0) == value;
}

bool CDataBuffer::IsEqualInt(const std::int32_t& value) const
{
    return IsEqualFixed(eInt32, value);
}
bool CDataBuffer::IsEqualInt64(const std::int64_t& value) const
{
    return IsEqualFixed(eInt64, value);
}
bool CDataBuffer::IsEqualFloat(const float& value) const
{
    return IsEqualFixed(eFloat32, value);
}
bool CDataBuffer::IsEqualDouble(const double& value) const
{
    return IsEqualFixed(eFloat64, value);
}

bool CDataBuffer::IsEqualString(const char* text) const
{
    if (m_type != eString)
        return false;
    // A text held without a payload equals only a null text. An empty text is different: it is
    // held as a single NUL byte.
    if (text == nullptr && m_bytes == nullptr)
        return true;
    if (m_length == 0 || text == nullptr || m_bytes == nullptr)
        return false;
    const std::size_t length = std::strlen(text);
    // The held length counts the NUL, so "abc" matches only a length of 4. This test comes first
    // and keeps the memcmp inside the payload; it also rejects a held text that goes on after an
    // inner NUL.
    return length + 1 == m_length && std::memcmp(m_bytes, text, length) == 0 && m_bytes[length] == '\0';
}

bool CDataBuffer::IsEqualData(const void* data, std::size_t size) const
{
    if (m_type != eBytes)
        return false;
    if (data == nullptr && m_bytes == nullptr)
        return true;
    if (size != m_length || data == nullptr || m_bytes == nullptr)
        return false;
    return std::memcmp(m_bytes, data, size) == 0;
}

bool CDataBuffer::WriteTo(IWriteDataStream& stream, const char* name) const
{
    // Writes the bare value under the given name, without its type. Serialize is the form that
    // adds the type name, which DeSerialize needs to restore a value into a buffer of another
    // type.
    if (m_type == eObject) {
        if (m_object == nullptr)
            return false;
        const CMemDataObjectWriter writer(m_object);
        return stream.WriteObject(name, writer);
    }
    // Without a payload only Bytes can be written, as empty data; None and valueless types fail
    // here, before the switch.
    if (m_bytes == nullptr)
        return m_type == eBytes ? stream.WriteData(name, nullptr, m_length) : false;
    switch (m_type) {
    case eBool: {
        bool value = false;
        return ReadBool(value) && stream.WriteBool(name, value);
    }
    case eInt32: {
        std::int32_t value = 0;
        return ReadInt(value) && stream.WriteInt(name, value);
    }
    case eFloat32: {
        float value = 0;
        return ReadFloat(value) && stream.WriteFloat(name, value);
    }
    case eFloat64: {
        double value = 0;
        return ReadDouble(value) && stream.WriteDouble(name, value);
    }
    case eInt64: {
        std::int64_t value = 0;
        return ReadInt64(value) && stream.WriteInt64(name, value);
    }
    case eString: {
        char* text = nullptr;
        ReadString(text); // terminated copy, also of a block from outside
        const bool result = stream.WriteString(name, text);
        delete[] text;
        return result;
    }
    case eBytes: return stream.WriteData(name, m_bytes, m_length);
    default: return false;
    }
}

bool CDataBuffer::Serialize(IWriteDataStream& stream) const
{
    // Checked first because GetTypeName would answer null for such a code.
    if (m_type < 0 || m_type > kMaxType)
        return false;
    const bool typeWritten = stream.WriteString("type", GetTypeName(m_type));
    switch (m_type) {
    case eObject:
        if (m_object != nullptr)
            (void)stream.WriteObject("value", *static_cast<const ISerialize*>(m_object));
        return typeWritten;
    case eBool: {
        bool value = false;
        // The type result is tested last, so the value is still written when writing the type has
        // failed.
        return ReadBool(value) && stream.WriteBool("value", value) && typeWritten;
    }
    case eInt32: {
        std::int32_t value = 0;
        return ReadInt(value) && stream.WriteInt("value", value) && typeWritten;
    }
    case eFloat32: {
        float value = 0;
        return ReadFloat(value) && stream.WriteFloat("value", value) && typeWritten;
    }
    case eFloat64: {
        double value = 0;
        return ReadDouble(value) && stream.WriteDouble("value", value) && typeWritten;
    }
    case eInt64: {
        std::int64_t value = 0;
        return ReadInt64(value) && stream.WriteInt64("value", value) && typeWritten;
    }
    case eString: {
        char* text = nullptr;
        ReadString(text);
        const bool written = stream.WriteString("value", text);
        delete[] text;
        return typeWritten && written;
    }
    case eBytes: return stream.WriteData("value", m_bytes, m_length) && typeWritten;
    // A None value consists of its type name alone.
    default: return typeWritten;
    }
}

bool CDataBuffer::DeSerialize(const IReadDataStream& stream)
{
    const bool incremental = stream.IsIncremental();
    // An incremental stream may leave the type out, and the type held now then selects how the
    // value is read. In a full stream a missing or unknown type fails at once and leaves the
    // buffer unchanged.
    std::int32_t type = ReadTypeCode(stream);
    const bool typeRead = type >= 0;
    if (!typeRead) {
        if (!incremental)
            return false;
        type = m_type;
    }

    switch (type) {
    case eNone: Reset(); return true;
    case eObject: return DeSerializeObject(stream, incremental) && typeRead;
    // Each fixed-size case pairs a stream reader with the matching write call, so the shared
    // template never needs to know the type code's storage.
    case eBool: return DeSerializeFixed<bool>(stream, type, incremental, &IReadDataStream::ReadBool, &CDataBuffer::WriteBool);
    case eInt32:
        return DeSerializeFixed<std::int32_t>(stream, type, incremental, &IReadDataStream::ReadInt, &CDataBuffer::WriteInt);
    case eFloat32:
        return DeSerializeFixed<float>(stream, type, incremental, &IReadDataStream::ReadFloat, &CDataBuffer::WriteFloat);
    case eFloat64:
        return DeSerializeFixed<double>(stream, type, incremental, &IReadDataStream::ReadDouble, &CDataBuffer::WriteDouble);
    case eInt64:
        return DeSerializeFixed<std::int64_t>(stream, type, incremental, &IReadDataStream::ReadInt64, &CDataBuffer::WriteInt64);
    case eString: return DeSerializeString(stream, incremental) && typeRead;
    case eBytes: return DeSerializeBytes(stream, incremental) && typeRead;
    default: return false;
    }
}

// The code of the stream's type name, or -1 when it has none or an unknown one.
std::int32_t CDataBuffer::ReadTypeCode(const IReadDataStream& stream)
{
    std::int32_t type = -1;
    char* typeName = nullptr;
    if (stream.ReadString("type", typeName) && typeName != nullptr) {
        for (std::int32_t code = 0; code <= kMaxType; ++code) {
            // Names must match exactly, including letter case.
            if (std::strcmp(typeName, kTypeNames[code]) == 0)
                type = code;
        }
    }
    delete[] typeName;
    return type;
}

bool CDataBuffer::DeSerializeObject(const IReadDataStream& stream, bool incremental)
{
    // Noted before a new object is made, because m_object is non-null afterwards in either case.
    // The failure path needs to know whether there was an earlier value to keep.
    const bool heldObject = m_type == eObject && m_object != nullptr;
    if (!heldObject) {
        FreePayload();
        m_length = 0;
        m_object = new CMemDataObject(m_context);
    }
    m_type = eObject;
    if (stream.ReadObject("value", *static_cast<IDeSerialize*>(m_object)))
        return true;
    // An incremental stream without a value leaves the object that was there before. A freshly
    // made object is dropped instead, and the buffer returns to None.
    if (incremental && heldObject)
        return true;
    Reset();
    return false;
}

template <class T>
bool CDataBuffer::DeSerializeFixed(const IReadDataStream& stream, std::int32_t type, bool incremental,
                                   bool (IReadDataStream::*read)(const char*, T&) const, bool (CDataBuffer::*write)(const T&))
{
    T value{};
    if ((stream.*read)("value", value))
        return (this->*write)(value);
    // A value that could not be read: an incremental stream keeps the value of the same type.
    if (!(incremental && m_type == type))
        Reset();
    // False even when the old value was kept, unlike KeepAfterFailedRead, which reports a kept
    // string or bytes as success.
    return false;
}

bool CDataBuffer::DeSerializeString(const IReadDataStream& stream, bool incremental)
{
    char* text = nullptr;
    if (stream.ReadString("value", text)) {
        // WriteString makes its own copy, so the text received from the stream is freed here.
        WriteString(text);
        delete[] text;
        return true;
    }
    return KeepAfterFailedRead(eString, incremental);
}

bool CDataBuffer::DeSerializeBytes(const IReadDataStream& stream, bool incremental)
{
    unsigned char* data = nullptr;
    std::int32_t size = 0;
    if (stream.ReadData("value", data, size)) {
        FreePayload();
        // The array from the stream is adopted without a copy, and FreePayload will later release
        // it with delete[]. The old payload is freed only after the read has succeeded, so a
        // failed incremental read can still keep it.
        m_bytes = data;
        m_length = data != nullptr && size > 0 ? static_cast<std::size_t>(size) : 0;
        // A null array or a size of zero or less becomes empty Bytes with no block, the same state
        // WriteData leaves for empty data.
        if (m_length == 0) {
            delete[] m_bytes;
            m_bytes = nullptr;
        }
        m_type = eBytes;
        return true;
    }
    return KeepAfterFailedRead(eBytes, incremental);
}

// After a string or bytes that could not be read: an incremental stream keeps the value of
// the same type (and succeeds); otherwise a held payload is dropped.
bool CDataBuffer::KeepAfterFailedRead(std::int32_t type, bool incremental)
{
    if (incremental && m_type == type)
        return true;
    if (m_bytes != nullptr || m_object != nullptr) {
        FreePayload();
        m_length = 0;
        m_type = eNone;
    }
    return false;
}

std::size_t CDataBuffer::GetBinarySize() const
{
    if (m_type == eObject)
        return 1 + (m_object != nullptr ? m_object->GetBinarySize() : CMemDataObject().GetBinarySize());
    // Nine bytes are the type byte and the 64-bit length, so an Int32 takes 9 + 4 = 13. This must
    // agree with WriteBinary, which does not check the room in its block.
    return 9 + (m_bytes != nullptr ? m_length : 0);
}

bool CDataBuffer::WriteBinary(unsigned char* block, std::size_t& size) const
{
    // The block must have room for GetBinarySize bytes. The incoming size is ignored, and on
    // return it holds the number of bytes written.
    block[0] = static_cast<unsigned char>(m_type);
    if (m_type == eObject) {
        // An Object value without a nested object is written as an empty nested block: a bare type
        // byte reads back only as the last entry of a block.
        const CMemDataObject empty;
        std::size_t nested = 0;
        const bool result = (m_object != nullptr ? *m_object : empty).WriteBinary(block + 1, nested);
        size = 1 + nested;
        return result;
    }
    const std::size_t length = m_bytes != nullptr ? m_length : 0;
    PutUInt64(block + 1, length);
    if (length > 0)
        std::memcpy(block + 9, m_bytes, length);
    size = 9 + length;
    return true;
}

bool CDataBuffer::ReadBinary(const unsigned char* block, std::size_t& size, int depth)
{
    // On entry size is the number of bytes available, on return the number consumed. It is zeroed
    // first so that every failure reports 0; the old payload is gone by then as well.
    const std::size_t available = size;
    size = 0;
    FreePayload();
    m_length = 0;
    // The upper bound keeps m_type a valid index into the name table.
    if (available < 1 || block[0] > kMaxType)
        return false;
    m_type = block[0];
    // A type byte alone is a complete value without a payload: for a String it reads back as a
    // null text.
    if (available == 1) {
        size = 1;
        return true;
    }
    if (m_type == eObject) {
        // Limits the recursion through nested blocks, since each level passes on depth + 1 and
        // input could otherwise nest until the stack runs out.
        if (depth >= kMaxBinaryDepth)
            return false;
        m_object = new CMemDataObject();
        std::size_t nested = available - 1;
        if (!m_object->ReadBinaryAt(block + 1, nested, depth + 1))
            return false;
        size = 1 + nested;
        return true;
    }
    // Every length is checked against what remains, written so that no sum can wrap.
    if (available < 9)
        return false;
    const std::uint64_t length = GetUInt64(block + 1);
    // With 20 bytes available a length of 11 is accepted and 12 is refused. The check above
    // guarantees that the subtraction cannot go below zero.
    if (length > available - 9)
        return false;
    if (length > 0) {
        // A text payload without its NUL keeps every byte and gains the NUL.
        const bool addNul = m_type == eString && block[9 + length - 1] != '\0';
        m_length = length + (addNul ? 1 : 0);
        m_bytes = new unsigned char[m_length];
        std::memcpy(m_bytes, block + 9, length);
        if (addNul)
            m_bytes[length] = '\0';
    }
    // Counts bytes of the block, not of the payload: a text "abc" stored without its NUL consumes
    // 12 bytes although 4 are now held.
    size = 9 + length;
    return true;
}

} // namespace Vesk::Serialization
