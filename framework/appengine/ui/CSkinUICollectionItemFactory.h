#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/appengine/model/CActionFactoryRegistry.h"
#include "framework/appengine/model/ISkinCollectionItemFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/parser/CSkinParserContext.h"
#include "framework/appengine/parser/IParsedTemplate.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/core/coreutilities/CMemMessageLog.h"

namespace Vesk::GUI {
class IResourcesManager;
}

namespace Vesk::AppEngine {

class CSkinUICollectionItem;

// Builds the items of a collection in the widget part of a skin: each item is skin data of its own
// filled by replaying the element's recorded body with the item's attributes through an element
// handler of its own, laid out where the element stands, each item going on where the previous one
// ended (a layout state per item boundary). Automatic layout of the collection's cell is off for a
// whole update and laid out once at its end. Items built while the enclosing skin is parsed spend its
// parse's budgets; an update after that spends a budget of its own (one for the whole update).
// Main thread.
class CSkinUICollectionItemFactory : public ISkinCollectionItemFactory {
public:
    // parent and resources (may be null) are not owned; content and context (may be null) are.
    CSkinUICollectionItemFactory(ISkinUI& parent, IParsedTemplate* content, GUI::IResourcesManager* resources,
                                 const CSkinUIElementsHandler::CHandlerState& state, CSkinParserContext* context);
    ~CSkinUICollectionItemFactory() override;
    CSkinUICollectionItemFactory(const CSkinUICollectionItemFactory&) = delete;
    CSkinUICollectionItemFactory& operator=(const CSkinUICollectionItemFactory&) = delete;

    void AddActionFactories(const CActionFactoryRegistry& registry) { m_actions.CopyActionFactories(registry); }
    // The items belong to the parse of the enclosing parser (its budgets and its file rule).
    void FollowParseOf(const CSkinParser& enclosing) { m_parser.FollowParseOf(enclosing); }

    int GetCount() const override { return static_cast<int>(m_slots.size()); }
    void BeginUpdate() override;
    void Grow(int delta) override;
    bool CreateItem(int index, const char* name, const Containers::IConstNamedAttributes& attributes) override;
    bool CreatePrecompiledItem(int index, const char* name, const Containers::IConstNamedAttributes& attributes) override;
    [[nodiscard]] DataModel::ICollectionItem* DetachItem(int index) override;
    DataModel::ICollectionItem* GetItem(int index) override;
    void Shrink(int delta) override;
    void EndUpdate(bool relayout) override;
    ISkinModel& GetModel() override;

private:
    bool BuildItem(int index, const char* name, const Containers::IConstNamedAttributes& attributes, bool precompilation);

    ISkinUI& m_parent;
    std::unique_ptr<IParsedTemplate> m_content;
    GUI::IResourcesManager* m_resources;
    std::unique_ptr<CSkinParserContext> m_context;
    bool m_savedAutoLayout = false;
    CActionFactoryRegistry m_actions;
    CoreUtilities::CMemMessageLog m_log;
    CSkinParser m_parser{&m_log};
    std::optional<CParseBudget::CUse> m_update;
    // State 0 is where the element stands, state i + 1 where item i ended.
    std::vector<CSkinUIElementsHandler::CHandlerState> m_states;
    std::vector<CSkinUICollectionItem*> m_slots;
};

} // namespace Vesk::AppEngine
