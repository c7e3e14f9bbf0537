/*
 * Stores named values as reference-counted records, where a value equal to the base's becomes one
 * more reference to the base's record. A write drops the name's earlier value, looks the name up
 * in the base, and then shares that record or fills a new one. m_unchanged starts true when there
 * is a base and falls with the first write that differs. Reads look only in this snapshot's own
 * map and never fall back to the base. Difference takes two finished snapshots and fills a third
 * with what leads from the older state to the newer.
 */
#include "framework/core/serialization/CIncrementalMemDataObject.h"

#include "framework/core/core/CCharString.h"
#include "framework/core/coreutilities/OwnedNameMap.h"
#include "framework/core/serialization/ISerializable.h"

#include <cstring>

namespace Vesk::Serialization {

// The base is borrowed: writes and IsUnchanged read it, and the destructor leaves it alone. If the
// base is destroyed first, SetBase must replace it before either of them runs again. Without a
// base m_unchanged starts false.
CIncrementalMemDataObject::CIncrementalMemDataObject(const CIncrementalMemDataObject* base, bool partial,
                                                     const Containers::IConstNamedAttributes* context)
    : m_base(base), m_unchanged(base != nullptr), m_incremental(partial), m_context(context)
{
}

CIncrementalMemDataObject::CIncrementalMemDataObject(const Containers::IConstNamedAttributes* context)
    : CIncrementalMemDataObject(nullptr, false, context)
{
}

CIncrementalMemDataObject::~CIncrementalMemDataObject()
{
    Clear();
}

// The flag alone can't see a value that was left out. With a and b in the base, writing only an
// equal a keeps m_unchanged true, but 1 value against 2 makes the answer false.
bool CIncrementalMemDataObject::IsUnchanged() const
{
    return m_unchanged && m_base != nullptr && m_values.size() == m_base->m_values.size();
}

const CIncrementalMemDataObject::CSharedValue* CIncrementalMemDataObject::FindRecord(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const auto found = m_values.find(name);
    return found != m_values.end() ? found->second.record : nullptr;
}

const CIncrementalMemDataObject::CSharedValue* CIncrementalMemDataObject::GetRecord(const char* name) const
{
    return FindRecord(name);
}

// Looks one snapshot back and no further: a shared value is entered in the map of each snapshot
// that holds it, so a chain of bases needs no walk.
const CIncrementalMemDataObject::CSharedValue* CIncrementalMemDataObject::FindBaseRecord(const char* name) const
{
    return m_base != nullptr ? m_base->FindRecord(name) : nullptr;
}

// A new entry takes over one reference, so callers pass a fresh record, whose count is 1, or call
// AddRef first. The name is expected to be new: the writes remove it beforehand and Difference
// fills an empty target.
void CIncrementalMemDataObject::Insert(const char* name, CSharedValue* record)
{
    const char* owned = Core::DuplicateText(name);
    const auto inserted = m_values.emplace(owned, SWritten{owned, record, nullptr});
    if (!inserted.second) {
        delete[] owned;
        m_writeOrderKept = false;
        return;
    }
    SWritten* written = &inserted.first->second;
    if (m_last != nullptr)
        m_last->next = written;
    else
        m_first = written;
    m_last = written;
}

bool CIncrementalMemDataObject::IsIncremental() const
{
    return m_incremental;
}
const Containers::IConstNamedAttributes* CIncrementalMemDataObject::GetContext() const
{
    return m_context;
}
bool CIncrementalMemDataObject::HasValue(const char* name) const
{
    return FindRecord(name) != nullptr;
}

bool CIncrementalMemDataObject::ReadBool(const char* name, bool& value) const
{
    const CSharedValue* record = FindRecord(name);
    return record != nullptr && record->GetBuffer().GetBool(value);
}

bool CIncrementalMemDataObject::ReadInt(const char* name, std::int32_t& value) const
{
    const CSharedValue* record = FindRecord(name);
    return record != nullptr && record->GetBuffer().GetInt(value);
}

bool CIncrementalMemDataObject::ReadInt64(const char* name, std::int64_t& value) const
{
    const CSharedValue* record = FindRecord(name);
    return record != nullptr && record->GetBuffer().GetInt64(value);
}

bool CIncrementalMemDataObject::ReadFloat(const char* name, float& value) const
{
    const CSharedValue* record = FindRecord(name);
    return record != nullptr && record->GetBuffer().GetFloat(value);
}

bool CIncrementalMemDataObject::ReadDouble(const char* name, double& value) const
{
    const CSharedValue* record = FindRecord(name);
    return record != nullptr && record->GetBuffer().GetDouble(value);
}

bool CIncrementalMemDataObject::ReadString(const char* name, char*& text) const
{
    const CSharedValue* record = FindRecord(name);
    return record != nullptr && record->GetBuffer().GetString(text);
}

bool CIncrementalMemDataObject::ReadData(const char* name, unsigned char*& data, std::int32_t& size) const
{
    const CSharedValue* record = FindRecord(name);
    return record != nullptr && record->GetBuffer().GetData(data, size);
}

bool CIncrementalMemDataObject::ReadData64(const char* name, unsigned char*& data, std::size_t& size) const
{
    const CSharedValue* record = FindRecord(name);
    return record != nullptr && record->GetBuffer().GetData64(data, size);
}

bool CIncrementalMemDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    const CSharedValue* record = FindRecord(name);
    return record != nullptr && record->GetBuffer().GetObject(object);
}

bool CIncrementalMemDataObject::ReadDataInto(const char* name, void* buffer, std::size_t& capacity) const
{
    const CSharedValue* record = FindRecord(name);
    return record != nullptr && record->GetBuffer().GetDataInto(buffer, capacity);
}

// The typed writes supply both halves: equals tests the base's buffer, set fills a new one. If the
// base alone holds a 5, WriteInt of 5 raises that record's count from 1 to 2, while WriteInt of 6
// creates a record with a count of 1 and clears m_unchanged. A name the base lacks takes the
// second way too.
template <class Equal, class Set>
bool CIncrementalMemDataObject::WriteValue(const char* name, Equal equals, Set set)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    RemoveValue(name);
    const CSharedValue* previous = FindBaseRecord(name);
    if (previous != nullptr && equals(previous->GetBuffer())) {
        // The cast serves the reference count alone. The buffer of a shared record must not be
        // changed, because every snapshot that holds the record would change with it.
        auto* shared = const_cast<CSharedValue*>(previous);
        shared->AddRef();
        Insert(name, shared);
        return true;
    }
    m_unchanged = false;
    auto* record = new CSharedValue(m_context);
    set(record->GetBuffer());
    Insert(name, record);
    return true;
}

bool CIncrementalMemDataObject::WriteBool(const char* name, const bool& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.EqualsBool(value); },
        [&](CIncrementalDataBuffer& b) { b.SetBool(value); });
}

bool CIncrementalMemDataObject::WriteInt(const char* name, const std::int32_t& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.EqualsInt(value); },
        [&](CIncrementalDataBuffer& b) { b.SetInt(value); });
}

bool CIncrementalMemDataObject::WriteInt64(const char* name, const std::int64_t& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.EqualsInt64(value); },
        [&](CIncrementalDataBuffer& b) { b.SetInt64(value); });
}

bool CIncrementalMemDataObject::WriteFloat(const char* name, const float& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.EqualsFloat(value); },
        [&](CIncrementalDataBuffer& b) { b.SetFloat(value); });
}

bool CIncrementalMemDataObject::WriteDouble(const char* name, const double& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.EqualsDouble(value); },
        [&](CIncrementalDataBuffer& b) { b.SetDouble(value); });
}

bool CIncrementalMemDataObject::WriteString(const char* name, const char* text)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.EqualsString(text); },
        [&](CIncrementalDataBuffer& b) { b.SetString(text); });
}

bool CIncrementalMemDataObject::WriteData(const char* name, const void* data, std::size_t size)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.EqualsData(data, size); },
        [&](CIncrementalDataBuffer& b) { b.SetData(data, size); });
}

// Here the comparison happens while the object is serialized: SetObject gets the base's buffer to
// write against and reports through nestedUnchanged. The new record is therefore needed before it
// is known whether it will be kept.
bool CIncrementalMemDataObject::WriteObject(const char* name, const ISerialize& object)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    RemoveValue(name);
    const CSharedValue* previous = FindBaseRecord(name);
    auto* record = new CSharedValue(m_context);
    bool nestedUnchanged = false;
    const bool serialized =
        record->GetBuffer().SetObject(object, previous != nullptr ? &previous->GetBuffer() : nullptr, nestedUnchanged);
    m_unchanged = m_unchanged && nestedUnchanged;
    if (!serialized) {
        // Giving up the only reference destroys the record. The name's earlier value is already
        // gone, so after a failure the snapshot holds no value of that name.
        record->Release();
        return false;
    }
    if (nestedUnchanged && previous != nullptr) {
        // The fresh copy gives way to the base's record, so that Difference can later settle an
        // unchanged object by comparing pointers.
        record->Release();
        auto* shared = const_cast<CSharedValue*>(previous);
        shared->AddRef();
        Insert(name, shared);
    } else {
        Insert(name, record);
    }
    return true;
}

bool CIncrementalMemDataObject::RemoveValue(const char* name)
{
    CoreUtilities::RemoveOwnedName(m_values, name, [this](const SWritten& removed) {
        removed.record->Release();
        // The write order ran through the removed entry; from here on values are found by name only.
        m_writeOrderKept = false;
    });
    return true;
}

void CIncrementalMemDataObject::Clear()
{
    for (auto& entry : m_values) {
        delete[] entry.first;
        entry.second.record->Release();
    }
    m_values.clear();
    m_first = nullptr;
    m_last = nullptr;
    m_writeOrderKept = true;
    // False even with a base in place: a snapshot that is cleared and written again can count as
    // unchanged only after SetUnchanged(true).
    m_unchanged = false;
}

// Objects present on both sides are compared recursively, equal values are left out, and the
// remaining ones are shared with target by reference. From older {a=1, b=2} to newer {a=1, b=3},
// target receives b=3 and is partial. From the same older to newer {a=1}, b is missing, so target
// receives a=1 and is complete.
bool CIncrementalMemDataObject::Difference(const CIncrementalMemDataObject& older, const CIncrementalMemDataObject& newer,
                                           CIncrementalMemDataObject& target)
{
    bool olderHasMore = false;
    for (const auto& entry : older.m_values) {
        if (newer.m_values.find(entry.first) == newer.m_values.end()) {
            olderHasMore = true;
            break;
        }
    }
    if (olderHasMore) {
        // The restored state lacks values the present one holds: hand over the whole state, marked
        // complete, so that the reader also drops what is missing.
        for (const auto& entry : newer.m_values) {
            entry.second.record->AddRef();
            target.Insert(entry.first, entry.second.record);
        }
        target.m_incremental = false;
        return true;
    }

    bool complete = true;
    for (const auto& entry : newer.m_values) {
        const CSharedValue* old = older.FindRecord(entry.first);
        const CSharedValue* present = entry.second.record;
        const CIncrementalDataBuffer& buffer = present->GetBuffer();
        if (old != nullptr && old->GetBuffer().GetObjectSnapshot() != nullptr && buffer.GetObjectSnapshot() != nullptr &&
            old != present) {
            auto* nested = new CIncrementalMemDataObject(nullptr, false, target.m_context);
            if (Difference(*old->GetBuffer().GetObjectSnapshot(), *buffer.GetObjectSnapshot(), *nested)) {
                if (nested->IsIncremental())
                    complete = false;
                auto* record = new CSharedValue(target.m_context);
                record->GetBuffer().AdoptObject(nested);
                target.Insert(entry.first, record);
            } else {
                // Nothing inside the object differed, so no record takes nested over and it has to
                // be deleted here.
                delete nested;
                complete = false;
            }
        } else if (old != nullptr && (old == present || old->GetBuffer().Equals(buffer))) {
            complete = false;
        } else {
            entry.second.record->AddRef();
            target.Insert(entry.first, entry.second.record);
        }
    }
    // When no value was left out, target is the whole newer state and is marked complete. An empty
    // target returns false on this path, as there is nothing to apply.
    target.m_incremental = !complete;
    return !target.m_values.empty();
}

} // namespace Vesk::Serialization
