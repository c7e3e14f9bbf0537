/*
 * Compares what a subject writes with a stored snapshot by acting as its write stream. Each write
 * goes through Check, which gets the record from RecordFor and applies a typed comparison; a
 * nested object gets a matcher of its own that shares the same SState. A difference ends the
 * comparison on all levels at once. A value the subject never writes shows only at the end, so
 * MetAllOnce has to run after Serialize.
 */
#include "framework/core/serialization/CIncrementalSnapshotMatcher.h"

#include "framework/core/serialization/CIncrementalMemDataObject.h"
#include "framework/core/serialization/ISerializable.h"

#include <algorithm>
#include <cstring>

namespace Vesk::Serialization {

namespace {

// Floating values are held alike only when their bits are: 0 and -0 compare equal, yet a write of
// one over the other stores other bytes.
template <class T>
bool SameBits(bool held, const T& stored, const T& written)
{
    // A getter that fails makes held false and ends the test; otherwise the local's starting 0
    // could pass for a match with a written 0. A NaN matches a NaN of the same bits, which ==
    // would deny.
    return held && std::memcmp(&stored, &written, sizeof(T)) == 0;
}

} // namespace

CIncrementalSnapshotMatcher::CIncrementalSnapshotMatcher(const CIncrementalMemDataObject& snapshot, SState& state)
    : m_snapshot(snapshot), m_state(state), m_firstMet(state.met.size()), m_nextInOrder(snapshot.GetFirstWritten()),
      m_inOrder(snapshot.KeepsWriteOrder())
{
}

bool CIncrementalSnapshotMatcher::Matches(const ISerialize& subject, const CIncrementalMemDataObject& snapshot)
{
    SState state;
    CIncrementalSnapshotMatcher matcher(snapshot, state);
    (void)subject.Serialize(matcher);
    return !state.differs && matcher.MetAllOnce();
}

// With a and b stored, writing a, b and a again meets 3 records against 2 and fails on the count.
// Writing a twice and no b meets 2 against 2 and fails only on the repeated pointer.
bool CIncrementalSnapshotMatcher::MetAllOnce()
{
    // Records met in write order are distinct records of this level.
    if (m_inOrder)
        return m_metInOrder == m_snapshot.GetCount();
    const auto first = m_state.met.begin() + static_cast<std::ptrdiff_t>(m_firstMet);
    bool once = static_cast<std::size_t>(m_state.met.end() - first) == m_snapshot.GetCount();
    if (once) {
        // A name written twice meets its record twice.
        std::sort(first, m_state.met.end());
        once = std::adjacent_find(first, m_state.met.end()) == m_state.met.end();
    }
    // Cuts the shared list back to its length at this level's start, so that the parent counts its
    // own records alone.
    m_state.met.erase(first, m_state.met.end());
    return once;
}

template <class Same>
bool CIncrementalSnapshotMatcher::Check(const char* name, Same same)
{
    // The snapshot refuses a value without a name.
    if (name == nullptr || name[0] == '\0')
        return false;
    // After the first difference named writes are still accepted, so the subject sees no error,
    // but nothing is looked up or compared any more.
    if (m_state.differs)
        return true;
    const auto* record = static_cast<const CIncrementalMemDataObject::CSharedValue*>(RecordFor(name));
    if (record == nullptr || !same(record->GetBuffer()))
        m_state.differs = true;
    else if (m_inOrder)
        ++m_metInOrder;
    else
        m_state.met.push_back(record);
    return true;
}

const void* CIncrementalSnapshotMatcher::RecordFor(const char* name)
{
    using SWritten = CIncrementalMemDataObject::SWritten;
    if (m_inOrder) {
        const auto* next = static_cast<const SWritten*>(m_nextInOrder);
        if (next != nullptr && std::strcmp(next->name, name) == 0) {
            m_nextInOrder = next->next;
            return next->record;
        }
        // Out of order: what was met so far joins the list that the by-name check counts.
        const SWritten* met = m_snapshot.GetFirstWritten();
        // In order, each match moves one link along, so the first m_metInOrder links are exactly
        // the records met so far.
        for (std::size_t i = 0; i < m_metInOrder; ++i, met = met->next)
            m_state.met.push_back(met->record);
        m_inOrder = false;
    }
    return m_snapshot.GetRecord(name);
}

bool CIncrementalSnapshotMatcher::WriteBool(const char* name, const bool& value)
{
    return Check(name, [&](const CIncrementalDataBuffer& b) { return b.EqualsBool(value); });
}

bool CIncrementalSnapshotMatcher::WriteInt(const char* name, const std::int32_t& value)
{
    return Check(name, [&](const CIncrementalDataBuffer& b) { return b.EqualsInt(value); });
}

bool CIncrementalSnapshotMatcher::WriteInt64(const char* name, const std::int64_t& value)
{
    return Check(name, [&](const CIncrementalDataBuffer& b) { return b.EqualsInt64(value); });
}

bool CIncrementalSnapshotMatcher::WriteFloat(const char* name, const float& value)
{
    return Check(name, [&](const CIncrementalDataBuffer& b) {
        float held = 0;
        return SameBits(b.GetFloat(held), held, value);
    });
}

bool CIncrementalSnapshotMatcher::WriteDouble(const char* name, const double& value)
{
    return Check(name, [&](const CIncrementalDataBuffer& b) {
        double held = 0;
        return SameBits(b.GetDouble(held), held, value);
    });
}

bool CIncrementalSnapshotMatcher::WriteString(const char* name, const char* text)
{
    return Check(name, [&](const CIncrementalDataBuffer& b) { return b.EqualsString(text); });
}

bool CIncrementalSnapshotMatcher::WriteData(const char* name, const void* data, std::size_t size)
{
    return Check(name, [&](const CIncrementalDataBuffer& b) { return b.EqualsData(data, size); });
}

bool CIncrementalSnapshotMatcher::WriteObject(const char* name, const ISerialize& object)
{
    bool serialized = true;
    const bool named = Check(name, [&](const CIncrementalDataBuffer& b) {
        const CIncrementalMemDataObject* nested = b.GetObjectSnapshot();
        if (nested == nullptr)
            return false;
        CIncrementalSnapshotMatcher matcher(*nested, m_state);
        // The result is kept outside the lambda because Check reports a difference only through
        // differs, while the subject must see a failed object as a failed write.
        serialized = object.Serialize(matcher);
        // A failed object leaves no value in the snapshot, where this one holds one.
        return serialized && !m_state.differs && matcher.MetAllOnce();
    });
    return named && serialized;
}

const Containers::IConstNamedAttributes* CIncrementalSnapshotMatcher::GetContext() const
{
    return m_snapshot.GetContext();
}

} // namespace Vesk::Serialization
