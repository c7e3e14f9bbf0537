#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/appengine/model/CActionFactoryRegistry.h"
#include "framework/appengine/model/ISkinCollectionItemFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/parser/CSkinParserContext.h"
#include "framework/appengine/parser/IParsedTemplate.h"
#include "framework/core/coreutilities/CMemMessageLog.h"

namespace Vesk::AppEngine {

// Builds the items of a collection declared in a MODEL part: each item is a skin model of its own
// filled by replaying the element's recorded body with the item's attributes, through a parser
// and a model factory whose outer model is the collection's model. Items report nothing: their
// messages are dropped after each build. Items built while the enclosing skin is parsed spend its
// parse's budgets; an update after that spends a budget of its own (one for the whole update).
// Thread of the collection's model.
class CSkinModelCollectionItemFactory : public ISkinCollectionItemFactory {
public:
    // model is not owned; the recorded content and the context (may be null) are.
    CSkinModelCollectionItemFactory(ISkinModel& model, IParsedTemplate* content, CSkinParserContext* context);
    // Destroys the items still held (the collection normally emptied the slots first).
    ~CSkinModelCollectionItemFactory() override;
    CSkinModelCollectionItemFactory(const CSkinModelCollectionItemFactory&) = delete;
    CSkinModelCollectionItemFactory& operator=(const CSkinModelCollectionItemFactory&) = delete;

    // Clones of the enclosing factory's custom action factories, registered into every item.
    void AddActionFactories(const CActionFactoryRegistry& registry) { m_actions.CopyActionFactories(registry); }
    // The items belong to the parse of the enclosing parser (its budgets and its file rule).
    void FollowParseOf(const CSkinParser& enclosing) { m_parser.FollowParseOf(enclosing); }

    int GetCount() const override { return static_cast<int>(m_slots.size()); }
    void BeginUpdate() override;
    void Grow(int delta) override;
    bool CreateItem(int index, const char* name, const Containers::IConstNamedAttributes& attributes) override;
    bool CreatePrecompiledItem(int index, const char* name, const Containers::IConstNamedAttributes& attributes) override;
    [[nodiscard]] DataModel::ICollectionItem* DetachItem(int index) override;
    DataModel::ICollectionItem* GetItem(int index) override { return m_slots[static_cast<std::size_t>(index)]; }
    void Shrink(int delta) override;
    void EndUpdate(bool) override { m_update.reset(); }
    ISkinModel& GetModel() override { return m_model; }

private:
    bool BuildItem(int index, const char* name, const Containers::IConstNamedAttributes& attributes, bool precompilation);

    std::vector<DataModel::ICollectionItem*> m_slots;
    ISkinModel& m_model;
    std::unique_ptr<IParsedTemplate> m_content;
    std::unique_ptr<CSkinParserContext> m_context;
    CActionFactoryRegistry m_actions;
    CoreUtilities::CMemMessageLog m_log;
    CSkinParser m_parser{&m_log};
    std::optional<CParseBudget::CUse> m_update;
};

} // namespace Vesk::AppEngine
