/*
 * Keeps named values in owned CDataBuffer objects, in insertion order, and saves and restores them
 * through a stream or a binary block. m_entries is the store; m_index is a hash table of positions
 * in it, built only for larger stores, so a change that shifts positions must rebuild it. Writes
 * fill a new buffer and then replace or append, while reads find the buffer by name and leave the
 * conversion to it. Serialize writes the sorted names as "ids" and the buffers as "data";
 * DeSerialize needs the names first, to remove entries before it reads the data.
 */
#include "framework/core/serialization/CMemDataObject.h"

#include "framework/core/core/CCharString.h"
#include "framework/core/coreutilities/CCharHash.h"
#include "framework/core/serialization/CDataBuffer.h"
#include "framework/core/serialization/CMemDataObjectWriter.h"
#include "framework/core/serialization/TStdContainerDeSerializer.h"
#include "framework/core/serialization/TStdContainerSerializer.h"

#include <algorithm>
#include <cstring>
#include <list>

namespace Vesk::Serialization {

namespace {

const unsigned char kMagic[4] = {'V', 's', 'M', 'm'};
// Four bytes of kMagic, then the entry count in eight bytes.
constexpr std::size_t kHeaderSize = 12;

bool TextLess(const char* a, const char* b)
{
    return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "") < 0;
}

} // namespace

CMemDataObject::CMemDataObject(const Containers::IConstNamedAttributes* context) : m_context(context) {}

CMemDataObject::CMemDataObject(const CMemDataObject& other) : m_context(other.m_context)
{
    other.WriteValuesTo(*this);
}

CMemDataObject::~CMemDataObject()
{
    Clear();
}

// The hash is compared first, so that strcmp runs only for likely matches. Without an index the
// entries are scanned in turn. With one, the probe starts at hash & mask and moves slot by slot,
// wrapping at the end, until a 0 marks a free slot. That is why slots hold position + 1: entry 0
// is stored as 1.
std::size_t CMemDataObject::FindPosition(const char* name, std::uint64_t hash) const
{
    if (name == nullptr)
        return kNotFound;
    if (m_index.empty()) {
        for (std::size_t position = 0; position < m_entries.size(); ++position) {
            const CEntry& entry = m_entries[position];
            if (entry.hash == hash && std::strcmp(entry.name, name) == 0)
                return position;
        }
        return kNotFound;
    }
    // The mask reaches every slot only when their number is a power of two. RebuildIndex doubles
    // from kIndexedFrom * 2, so kIndexedFrom must be a power of two as well. With 16 slots the
    // mask is 15, and a hash of 37 starts at slot 5.
    const std::size_t mask = m_index.size() - 1;
    for (std::size_t slot = hash & mask; m_index[slot] != 0; slot = (slot + 1) & mask) {
        const CEntry& entry = m_entries[m_index[slot] - 1];
        if (entry.hash == hash && std::strcmp(entry.name, name) == 0)
            return m_index[slot] - 1;
    }
    return kNotFound;
}

CDataBuffer* CMemDataObject::Find(const char* name) const
{
    const std::size_t position = FindPosition(name, CoreUtilities::CCharHash::Hash(name));
    return position != kNotFound ? m_entries[position].buffer : nullptr;
}

const CDataBuffer* CMemDataObject::GetBuffer(const char* name) const
{
    return Find(name);
}

void CMemDataObject::IndexEntry(std::size_t position)
{
    const std::size_t mask = m_index.size() - 1;
    std::size_t slot = m_entries[position].hash & mask;
    while (m_index[slot] != 0)
        slot = (slot + 1) & mask;
    m_index[slot] = static_cast<std::uint32_t>(position + 1);
}

// Below kIndexedFrom entries the index stays empty, which tells FindPosition to scan. Above that
// it is built anew from the stored hashes, without reading the names again.
void CMemDataObject::RebuildIndex()
{
    m_index.clear();
    if (m_entries.size() < kIndexedFrom)
        return;
    // At most half full: probe runs stay short.
    std::size_t slots = kIndexedFrom * 2;
    while (slots < m_entries.size() * 2)
        slots *= 2;
    m_index.assign(slots, 0);
    for (std::size_t position = 0; position < m_entries.size(); ++position)
        IndexEntry(position);
}

// The caller has checked that the name isn't stored yet. An index of 16 slots takes 8 entries; the
// ninth gives 18 > 16 and leads to a rebuild with 32 slots. An empty index has size 0, so each
// append then goes through RebuildIndex, which creates the index once there are enough entries.
void CMemDataObject::Append(const char* name, std::uint64_t hash, CDataBuffer* buffer)
{
    // Nested objects mostly hold a handful of values: one allocation covers them.
    if (m_entries.capacity() == 0)
        m_entries.reserve(4);
    m_entries.push_back(CEntry{Core::DuplicateText(name), hash, buffer});
    if (m_entries.size() * 2 > m_index.size())
        RebuildIndex();
    else
        IndexEntry(m_entries.size() - 1);
}

// Owns the buffer from the call on and deletes it when the name is refused. Unlike the writes, it
// keeps the earlier value when the name is already stored.
bool CMemDataObject::Insert(const char* name, CDataBuffer* buffer)
{
    const std::uint64_t hash = CoreUtilities::CCharHash::Hash(name);
    if (name == nullptr || name[0] == '\0' || FindPosition(name, hash) != kNotFound) {
        delete buffer;
        return false;
    }
    Append(name, hash, buffer);
    return true;
}

// The flags run parallel to m_entries. Kept entries move down over the gaps in one pass, which
// preserves their order. The slots left at the end hold pointers that were moved or deleted, so
// the resize drops them without freeing anything.
void CMemDataObject::EraseMarked(const std::vector<bool>& doomed)
{
    std::size_t kept = 0;
    for (std::size_t position = 0; position < m_entries.size(); ++position) {
        CEntry& entry = m_entries[position];
        if (doomed[position]) {
            delete[] entry.name;
            delete entry.buffer;
        } else {
            m_entries[kept++] = entry;
        }
    }
    m_entries.resize(kept);
    RebuildIndex();
}

bool CMemDataObject::IsIncremental() const
{
    return m_incremental;
}
const Containers::IConstNamedAttributes* CMemDataObject::GetContext() const
{
    return m_context;
}
bool CMemDataObject::HasValue(const char* name) const
{
    return Find(name) != nullptr;
}

bool CMemDataObject::ReadBool(const char* name, bool& value) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->ReadBool(value);
}

bool CMemDataObject::ReadInt(const char* name, std::int32_t& value) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->ReadInt(value);
}

bool CMemDataObject::ReadInt64(const char* name, std::int64_t& value) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->ReadInt64(value);
}

bool CMemDataObject::ReadFloat(const char* name, float& value) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->ReadFloat(value);
}

bool CMemDataObject::ReadDouble(const char* name, double& value) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->ReadDouble(value);
}

bool CMemDataObject::ReadString(const char* name, char*& text) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->ReadString(text);
}

bool CMemDataObject::ReadData(const char* name, unsigned char*& data, std::int32_t& size) const
{
    std::size_t size64 = 0;
    const bool result = ReadData64(name, data, size64);
    size = static_cast<std::int32_t>(size64);
    return result;
}

bool CMemDataObject::ReadData64(const char* name, unsigned char*& data, std::size_t& size) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->ReadData64(data, size);
}

bool CMemDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->ReadObject(object);
}

bool CMemDataObject::ReadDataInto(const char* name, void* buffer, std::size_t& capacity) const
{
    const CDataBuffer* value = Find(name);
    return value != nullptr && value->ReadDataInto(buffer, capacity);
}

// Writes a value into a new buffer for the name and stores the buffer, in place of the name's
// earlier buffer when there is one; the write's result. A null or empty name stores nothing.
template <class Write>
bool CMemDataObject::StoreWritten(const char* name, Write write)
{
    if (name == nullptr || name[0] == '\0') {
        CDataBuffer unstored(0, m_context);
        return write(unstored);
    }
    const std::uint64_t hash = CoreUtilities::CCharHash::Hash(name);
    auto* buffer = new CDataBuffer(0, m_context);
    const bool result = write(*buffer);
    // The write filled the new buffer and left this object alone: looking the name up now is safe.
    const std::size_t position = FindPosition(name, hash);
    if (position != kNotFound) {
        // Only the buffer is exchanged. Name, hash and position stay, so the index remains valid.
        delete m_entries[position].buffer;
        m_entries[position].buffer = buffer;
    } else {
        Append(name, hash, buffer);
    }
    return result;
}

bool CMemDataObject::WriteBool(const char* name, const bool& value)
{
    return StoreWritten(name, [&](CDataBuffer& buffer) { return buffer.WriteBool(value); });
}

bool CMemDataObject::WriteInt(const char* name, const std::int32_t& value)
{
    return StoreWritten(name, [&](CDataBuffer& buffer) { return buffer.WriteInt(value); });
}

bool CMemDataObject::WriteInt64(const char* name, const std::int64_t& value)
{
    return StoreWritten(name, [&](CDataBuffer& buffer) { return buffer.WriteInt64(value); });
}

bool CMemDataObject::WriteFloat(const char* name, const float& value)
{
    return StoreWritten(name, [&](CDataBuffer& buffer) { return buffer.WriteFloat(value); });
}

bool CMemDataObject::WriteDouble(const char* name, const double& value)
{
    return StoreWritten(name, [&](CDataBuffer& buffer) { return buffer.WriteDouble(value); });
}

bool CMemDataObject::WriteString(const char* name, const char* text)
{
    return StoreWritten(name, [&](CDataBuffer& buffer) { return buffer.WriteString(text); });
}

bool CMemDataObject::WriteData(const char* name, const void* data, std::size_t size)
{
    return StoreWritten(name, [&](CDataBuffer& buffer) { return buffer.WriteData(data, size); });
}

bool CMemDataObject::WriteObject(const char* name, const ISerialize& object)
{
    return StoreWritten(name, [&](CDataBuffer& buffer) { return buffer.WriteObject(object); });
}

// Removing a name that isn't stored counts as success. Erasing moves the later entries down by
// one, so an existing index no longer fits and is rebuilt.
bool CMemDataObject::RemoveValue(const char* name)
{
    const std::size_t position = FindPosition(name, CoreUtilities::CCharHash::Hash(name));
    if (position == kNotFound)
        return true;
    delete[] m_entries[position].name;
    delete m_entries[position].buffer;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(position));
    if (!m_index.empty())
        RebuildIndex();
    return true;
}

void CMemDataObject::Clear()
{
    for (CEntry& entry : m_entries) {
        delete[] entry.name;
        delete entry.buffer;
    }
    m_entries.clear();
    m_index.clear();
}

bool CMemDataObject::WriteValuesTo(IWriteDataStream& stream) const
{
    bool result = true;
    for (const CEntry& entry : m_entries) {
        // The write comes before the &&, so a failed entry doesn't keep the later ones from being
        // written.
        const bool written = entry.buffer->WriteTo(stream, entry.name);
        result = written && result;
    }
    return result;
}

bool CMemDataObjectWriter::Serialize(IWriteDataStream& stream) const
{
    return m_object != nullptr && m_object->WriteValuesTo(stream);
}

bool CMemDataObject::CMemDataSerializer::Serialize(IWriteDataStream& stream) const
{
    bool result = true;
    for (const CEntry& entry : m_object->m_entries) {
        const bool written = stream.WriteObject(entry.name, *static_cast<const ISerialize*>(entry.buffer));
        result = written && result;
    }
    return result;
}

// An existing buffer is read in place, so it can keep what a partial stream leaves out. A new name
// gets a fresh buffer, which Insert takes over even when the read failed. Null names are skipped;
// DeSerialize uses null for a name whose memory it has freed.
bool CMemDataObject::CMemDataDeSerializer::DeSerialize(const IReadDataStream& stream)
{
    bool result = true;
    for (const char* name : *m_names) {
        if (name == nullptr)
            continue;
        if (CDataBuffer* buffer = m_object->Find(name)) {
            const bool read = stream.ReadObject(name, *static_cast<IDeSerialize*>(buffer));
            result = read && result;
        } else {
            auto* fresh = new CDataBuffer(0, nullptr);
            const bool read = stream.ReadObject(name, *static_cast<IDeSerialize*>(fresh));
            result = read && result;
            m_object->Insert(name, fresh);
        }
    }
    return result;
}

bool CMemDataObject::Serialize(IWriteDataStream& stream) const
{
    std::list<const char*> names;
    for (const CEntry& entry : m_entries)
        names.push_back(entry.name);
    // Sorting gives the same "ids" for the same names whatever their insertion order, and
    // DeSerialize relies on it when it walks both name lists in ascending order.
    names.sort(TextLess);
    const TStdContainerSerializer<const char*> idsWriter(names, "id");
    const bool idsWritten = stream.WriteObject("ids", idsWriter);
    const CMemDataSerializer dataWriter(*this);
    const bool dataWritten = stream.WriteObject("data", dataWriter);
    return idsWritten && dataWritten;
}

bool CMemDataObject::DeSerialize(const IReadDataStream& stream)
{
    const bool incremental = stream.IsIncremental();
    // The list starts with one null for each current entry. A null that survives a partial read
    // stands for an unchanged name and is replaced below by the current name at the same sorted
    // position.
    std::list<char*> read(m_entries.size(), nullptr);
    TStdContainerDeSerializer<char*> idsReader(read, "id");
    const bool result = stream.ReadObject("ids", idsReader);

    std::vector<const char*> current;
    current.reserve(m_entries.size());
    for (const CEntry& entry : m_entries)
        current.push_back(entry.name);
    std::sort(current.begin(), current.end(), TextLess);

    std::vector<const char*> names;
    names.reserve(read.size());
    if (incremental && !read.empty()) {
        // With current names a, b, d and ids read as null, c, null, the names become a, c, d. The
        // removal walk then finds no b among them and dooms it, while c gets its entry from the
        // data reader.
        auto position = current.begin();
        for (const char* name : read) {
            if (position != current.end()) {
                names.push_back(name != nullptr ? name : *position);
                ++position;
            } else {
                names.push_back(name);
            }
        }
    } else {
        names.assign(read.begin(), read.end());
    }

    // Remove every current name that the new names lack; both walks go in ascending order, as
    // Serialize writes the "ids".
    std::vector<const char*> doomed;
    {
        auto position = names.begin();
        for (const char* name : current) {
            while (position != names.end() && TextLess(*position, name))
                ++position;
            if (position == names.end() || std::strcmp(*position != nullptr ? *position : "", name) != 0)
                doomed.push_back(name);
        }
    }
    // The new names may point at current keys (incremental walk); keep copies of those that are removed.
    std::sort(doomed.begin(), doomed.end(), std::less<const char*>());
    // Names are matched by pointer, since the question is whether this very memory is about to be
    // freed; equal text stored elsewhere doesn't count. std::less gives pointers a total order,
    // which < does not promise.
    const auto isDoomed = [&doomed](const char* name) {
        return std::binary_search(doomed.begin(), doomed.end(), name, std::less<const char*>());
    };
    for (const char*& name : names) {
        if (name != nullptr && isDoomed(name))
            name = nullptr;
    }
    if (!doomed.empty()) {
        std::vector<bool> marked(m_entries.size(), false);
        for (std::size_t position = 0; position < m_entries.size(); ++position)
            marked[position] = isDoomed(m_entries[position].name);
        EraseMarked(marked);
    }

    CMemDataDeSerializer dataReader(*this, names);
    (void)stream.ReadObject("data", dataReader);

    // Freed only now, because names pointed at these texts until the data was read. The entries
    // hold copies of their own.
    for (char* name : read)
        delete[] name;
    return result;
}

std::size_t CMemDataObject::GetBinarySize() const
{
    std::size_t size = kHeaderSize;
    for (const CEntry& entry : m_entries)
        size += std::strlen(entry.name) + 1 + entry.buffer->GetBinarySize();
    return size;
}

// The block must have room for GetBinarySize() bytes: one entry "ab" whose buffer takes 10 bytes
// needs 12 + 3 + 10 = 25. size is only an output and tells how much was written, also when a
// failing buffer ends the walk early. The count is stored in the machine's own byte order.
bool CMemDataObject::WriteBinary(unsigned char* block, std::size_t& size) const
{
    std::memcpy(block, kMagic, sizeof kMagic);
    const std::uint64_t count = m_entries.size();
    std::memcpy(block + 4, &count, sizeof count);
    std::size_t used = kHeaderSize;
    bool result = true;
    for (const CEntry& entry : m_entries) {
        const std::size_t nameSize = std::strlen(entry.name) + 1;
        std::memcpy(block + used, entry.name, nameSize);
        used += nameSize;
        std::size_t entrySize = 0;
        result = entry.buffer->WriteBinary(block + used, entrySize);
        used += entrySize;
        if (!result)
            break;
    }
    size = used;
    return result;
}

bool CMemDataObject::ReadBinary(const unsigned char* block, std::size_t& size)
{
    return ReadBinaryAt(block, size, 0);
}

// On entry size holds the bytes available, on return the bytes consumed, or 0 after a failure. The
// old values are cleared before the header is checked, so a refused block leaves the object empty
// rather than as it was.
bool CMemDataObject::ReadBinaryAt(const unsigned char* block, std::size_t& size, int depth)
{
    const std::size_t available = size;
    size = 0;
    Clear();
    if (block == nullptr || available < kHeaderSize || std::memcmp(block, kMagic, sizeof kMagic) != 0)
        return false;
    std::uint64_t count = 0;
    std::memcpy(&count, block + 4, sizeof count);
    std::size_t cursor = kHeaderSize;
    bool ok = true;
    // The count is only a bound on the walk; nothing is allocated from it.
    for (std::uint64_t index = 0; index < count && ok; ++index) {
        if (cursor >= available)
            break; // fewer entries than announced, ending on an entry boundary
        const unsigned char* name = block + cursor;
        // The search covers only the bytes that are left, so a name without a terminator is
        // refused instead of being read past the end. An empty name is refused too.
        const void* end = std::memchr(name, '\0', available - cursor);
        if (end == nullptr || end == name) {
            ok = false;
            break;
        }
        const std::size_t nameSize = static_cast<const unsigned char*>(end) - name + 1;
        cursor += nameSize;
        // A name must be followed by a value, so a block that ends right behind a name is
        // malformed. One that announces 3 entries but ends after the second is accepted with 2.
        if (cursor >= available) {
            ok = false;
            break;
        }
        auto* buffer = new CDataBuffer(0, nullptr);
        std::size_t entrySize = available - cursor;
        ok = buffer->ReadBinary(block + cursor, entrySize, depth);
        // Inserted even when its read failed, so that the object owns the buffer and Clear frees
        // it below. When a name occurs twice the first value stays, and the cursor still moves
        // past the second.
        Insert(reinterpret_cast<const char*>(name), buffer);
        cursor += entrySize;
    }
    if (!ok) {
        // A malformed block is refused as a whole, never half applied.
        Clear();
        return false;
    }
    size = cursor;
    return true;
}

} // namespace Vesk::Serialization
