#pragma once
// A read-only vector of information records (parameter, string, curve ... records) built by a
// test, each record default-constructed and then configured through Record (i).

#include <memory>
#include <vector>

#include "framework/core/containers/IVector.h"

namespace Vesk::TestSupport {

template <class CRecord, class IRecord>
class TRecordVector : public Containers::IConstVector<IRecord> {
public:
    explicit TRecordVector(int count)
    {
        for (int i = 0; i < count; ++i)
            m_records.push_back(std::make_unique<CRecord>());
    }
    int GetCount() const override { return static_cast<int>(m_records.size()); }
    const IRecord& GetAt(int index) const override { return *m_records[static_cast<std::size_t>(index)]; }
    CRecord& Record(int index) { return *m_records[static_cast<std::size_t>(index)]; }

private:
    std::vector<std::unique_ptr<CRecord>> m_records;
};

} // namespace Vesk::TestSupport
