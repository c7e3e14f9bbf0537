#pragma once

#include <string>
#include <vector>

#include "framework/appengine/model/CSkinCollectionBase.h"
#include "framework/core/events/TArgCommand.h"
#include "framework/core/events/TCommand.h"

namespace Vesk::AppEngine {

// The collection of a FOREACH element: as many items as the smallest of its sources (connected by
// the build pass), each item reaching the source items of its index through the attributes
// source + "_" + item name + "_id". Items about to lose their source items let go of them before
// the source destroys them. Thread of its skin model.
class CForEachSkinCollection : public CSkinCollectionBase {
public:
    explicit CForEachSkinCollection(const char* identifier);
    // Disconnects (items, source listeners), then empties the collection.
    ~CForEachSkinCollection() override;

    // The connect operation of the FOREACH's pre-link commands; the source is not owned.
    void AddSource(const char* name, DataModel::IConstCollection& source);
    void Disconnect() override;

    void OnSourcesChanged();
    void OnSourceCountChanging(int count);

protected:
    void AddItemAttributes(Containers::CNamedAttributes& attributes, int index) override;
    bool PrecompileSources() override;

private:
    struct SSource {
        std::string name;
        DataModel::IConstCollection* source;
    };

    std::vector<SSource> m_sources;
    Core::TArgCommand<CForEachSkinCollection, int> m_countChangingHandler{this, &CForEachSkinCollection::OnSourceCountChanging};
    Core::TCommand<CForEachSkinCollection> m_countChangedHandler{this, &CForEachSkinCollection::OnSourcesChanged};
};

} // namespace Vesk::AppEngine
