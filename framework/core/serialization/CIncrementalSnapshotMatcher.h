#pragma once
#include "framework/core/serialization/IWriteDataStream.h"

#include <cstddef>
#include <vector>

namespace Vesk::Serialization {

class CIncrementalMemDataObject;

// A write stream that stores nothing: it tells whether what a subject writes is exactly one undo
// snapshot's content (the same names, the same kinds, the same bytes, nested objects alike, and no
// value more or less), so that a snapshot the subject still states need not be written again. The
// matcher answers each write as the snapshot itself would, and asks no more of the subject once a
// value differs. While the subject writes its values in the order the snapshot was written, each
// write is checked against the next record in that order; the first write out of order turns the
// level over to finding records by name. It allocates only a list of the values it met out of order.
class CIncrementalSnapshotMatcher : public virtual IWriteDataStream {
public:
    // Runs the subject's Serialize over the snapshot's values; true when it wrote them all and only them.
    static bool Matches(const ISerialize& subject, const CIncrementalMemDataObject& snapshot);

    CIncrementalSnapshotMatcher(const CIncrementalSnapshotMatcher&) = delete;
    CIncrementalSnapshotMatcher& operator=(const CIncrementalSnapshotMatcher&) = delete;

    [[nodiscard]] bool WriteBool(const char* name, const bool& value) override;
    [[nodiscard]] bool WriteInt(const char* name, const std::int32_t& value) override;
    [[nodiscard]] bool WriteInt64(const char* name, const std::int64_t& value) override;
    [[nodiscard]] bool WriteFloat(const char* name, const float& value) override;
    [[nodiscard]] bool WriteDouble(const char* name, const double& value) override;
    [[nodiscard]] bool WriteString(const char* name, const char* text) override;
    [[nodiscard]] bool WriteData(const char* name, const void* data, std::size_t size) override;
    [[nodiscard]] bool WriteObject(const char* name, const ISerialize& object) override;
    const Containers::IConstNamedAttributes* GetContext() const override;

private:
    // What the matchers of one comparison share: whether a value differed, and the records met so far
    // (each level's records follow its parent's).
    struct SState {
        std::vector<const void*> met;
        bool differs = false;
    };

    CIncrementalSnapshotMatcher(const CIncrementalMemDataObject& snapshot, SState& state);

    // Checks one written value against the snapshot's record of that name.
    template <class Same>
    bool Check(const char* name, Same same);
    // The snapshot's record of a written name: the next one in write order while the writes follow
    // it, else the one found by name.
    const void* RecordFor(const char* name);
    // True when this level met each of the snapshot's values exactly once.
    bool MetAllOnce();

    const CIncrementalMemDataObject& m_snapshot;
    SState& m_state;
    std::size_t m_firstMet;
    // While the writes follow the snapshot's write order: the record the next write should meet, and
    // how many were met before it.
    const void* m_nextInOrder;
    std::size_t m_metInOrder = 0;
    bool m_inOrder;
};

} // namespace Vesk::Serialization
