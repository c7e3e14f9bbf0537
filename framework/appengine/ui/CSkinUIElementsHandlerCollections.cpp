// The widget side of COLLECTION and FOREACH: the model factory creates the collection and records
// the element's content; the end tag turns the recording into a widget item factory that builds
// each item where the element stands.

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/CollectionElements.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CSkinUICollectionItemFactory.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/gui/layout/CTableLayoutCell.h"
#include "framework/gui/layout/IGroupLayoutCell.h"

namespace Vesk::AppEngine {

namespace {

// The item factory of the recording that ends here, or null when nothing was recorded.
CSkinUICollectionItemFactory* TakeWidgetItems(CSkinUIElementsHandler& handler)
{
    CSkinModelFactory& factory = handler.GetModelFactory();
    IParsedTemplate* recording = EndCollectionRecording(factory);
    // Null is passed on by both end handlers, so the model factory still gets to close its pending
    // collection when there are no widget items.
    if (recording == nullptr)
        return nullptr;
    // Items go into the enclosing skin when there is one, and otherwise into the handler's own
    // skin.
    ISkinUI& skin = handler.GetEnclosingSkinData() != nullptr ? *handler.GetEnclosingSkinData() : handler.GetSkinData();
    // Items can be built after this handler has moved on, so the factory gets a snapshot of the
    // layout, frame and text state at the end tag, plus the saved parser context.
    auto* items = new CSkinUICollectionItemFactory(skin, recording, handler.GetResources(), handler.SnapshotCurrentState(),
                                                   handler.GetParser().SaveContext(factory.GetCollectionImportFlags()));
    items->AddActionFactories(factory.GetCustomActionFactories());
    items->FollowParseOf(handler.GetParser());
    return items;
}

} // namespace

// Starts from the base state and overwrites what the open elements have changed, so fields not set
// here keep their base values.
CSkinUIElementsHandler::CHandlerState CSkinUIElementsHandler::SnapshotCurrentState() const
{
    CHandlerState state = m_baseState;
    state.m_parentLayoutCell = GetCurrentLayoutCell();
    // The cast gives null for a missing cell and for one that is not a group; then the insertion
    // position keeps its base value. For a group, the position marks where the items belong among
    // its children.
    if (auto* parent = dynamic_cast<Layout::IGroupLayoutCell*>(state.m_parentLayoutCell))
        state.m_parentInsertionPosition = parent->GetInsertionPoint();
    state.m_table = GetCurrentTable();
    if (state.m_table != nullptr)
        state.m_tableInsertionPosition = state.m_table->GetInsertionPoint();
    state.m_containerFrame = GetContainerFrame();
    // Cleared in the copy only; the handler's own frame keeps its sibling for the elements that
    // follow.
    state.m_containerFrame.nativeSibling = nullptr;
    state.m_insertionFrame = GetInsertionFrame();
    state.m_3DParent = GetCurrent3DParent();
    state.m_3DInsertion = m_3DInsertion;
    // Falls back to the skin's own list when no list is open, so the pointer is never null.
    state.m_openList = GetOpenList() != nullptr ? GetOpenList() : &GetSkinData().GetOpenList();
    const STextStyle& style = GetTextStyle();
    // Carries over the description of the current font, from which the items' text style starts.
    state.m_font.SetDescription(style.font.GetConstDescription());
    state.m_fontSizeMode = style.sizeMode;
    state.m_fontEscapement = GetFontEscapement();
    state.m_textColor = GetTextColor();
    state.m_lightWidgetsAllowed = AreLightWidgetsAllowed();
    return state;
}

bool CSkinUIElementsHandler::BeginEmbeddedBuild(const Containers::IConstNamedAttributes& attributes, bool precompilation)
{
    return m_modelFactory->BeginModel(attributes, precompilation);
}

bool CSkinUIElementsHandler::OnCollectionStart(const Containers::IConstNamedAttributes& attributes)
{
    return StartCollectionElement(*m_modelFactory, attributes);
}

bool CSkinUIElementsHandler::OnCollectionEnd()
{
    // The recording is ended first, as the argument, and only then is the pending collection
    // taken.
    return m_modelFactory->TakePendingCollection(TakeWidgetItems(*this));
}

bool CSkinUIElementsHandler::OnForEachStart(const Containers::IConstNamedAttributes& attributes)
{
    return StartForEachElement(*m_modelFactory, attributes);
}

bool CSkinUIElementsHandler::OnForEachEnd()
{
    // Same steps as for a collection, but closing the pending FOREACH instead.
    return m_modelFactory->TakePendingForEachCollection(TakeWidgetItems(*this));
}

} // namespace Vesk::AppEngine
