#pragma once

#include "framework/appengine/model/CSkinCollectionBase.h"
#include "framework/datamodel/ICollection.h"

namespace Vesk::AppEngine {

// The collection of a COLLECTION element: its count is set by the skin (count parameter, scripts,
// actions, a restored state), within its limits and never above kMaxCollectionItems. Thread of
// its skin model.
class CSkinCollection : public CSkinCollectionBase, public virtual DataModel::ICollection {
public:
    explicit CSkinCollection(const char* identifier) : CSkinCollectionBase(identifier) {}
    // Count 0 (every item disconnected and destroyed, the events fire once), then the factory goes.
    ~CSkinCollection() override { ShutDown(); }

    int GetCount() const override { return CSkinCollectionBase::GetCount(); }
    void SetCount(int count) override { ApplyCount(LimitCount(count)); }
    const DataModel::Objects::IConstParamInfo* GetCountInfo() const override { return m_countInfo; }
};

} // namespace Vesk::AppEngine
