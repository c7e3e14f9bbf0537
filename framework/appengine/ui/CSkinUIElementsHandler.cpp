// The element handler's state: construction, the stacks and their fall-back to the base state, the
// per-element text style, the frame propagation, the layout-cell stack, the size operations and
// the end of a build.

#include "framework/appengine/ui/CSkinUIElementsHandler.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "framework/appengine/actions/GUIActionFactories.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/FontAttributes.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/appengine/widgets/SystemColors.h"
#include "framework/core/containers/CAttributeNamesReader.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/events/TArgReturnCommand.h"
#include "framework/core/events/TReturnCommand.h"
#include "framework/datamodel/controls/CBaseStringViewer.h"
#include "framework/graphics/CTextDrawer.h"
#include "framework/graphics/Fonts.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CTableLayoutCell.h"
#include "framework/gui/layout/IGroupLayoutCell.h"
#include "framework/gui/layout/LayoutRounding.h"
#include "framework/gui/light/ILightWidget.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;

namespace {

// The attribute names an element's text style reads, in the order of SStyleTexts.
constexpr Containers::CAttributeNamesReader kStyleNames{"font_face",   "font_size_mode",  "font_size",  "font_height",
                                                        "font_weight", "text_decoration", "font_style", "font_quality",
                                                        "text_color",  "font_escapement"};

// Each pointer stays null when its attribute was not given, and the helpers below rely on that to
// tell "absent" from "present but empty".
struct SStyleTexts {
    SFontAttributeTexts font;
    const char* textColor = nullptr;
    const char* escapement = nullptr;
};

// The texts of an element's style attributes, read in one walk.
SStyleTexts ReadStyleTexts(const IConstNamedAttributes& attributes)
{
    // The array starts uninitialised, so Read has to write every slot, with null for a name the
    // element lacks.
    std::array<const char*, kStyleNames.size()> texts;
    kStyleNames.Read(attributes, texts);
    SStyleTexts style;
    // The indices follow the order of kStyleNames and the aggregate order follows
    // SFontAttributeTexts. A name inserted in the middle of the list shifts every later index
    // here, including the colour and the escapement.
    style.font = {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], texts[7]};
    style.textColor = texts[8];
    style.escapement = texts[9];
    return style;
}

// Whether an element's font attributes change anything of the font it inherits: none given
// changes nothing.
bool SetsFont(const SFontAttributeTexts& font)
{
    // Only the pointer is tested, so an attribute that is present but empty, such as font_size="",
    // still counts as set and gives the element a style of its own.
    for (const char* text :
         {font.face, font.sizeMode, font.size, font.height, font.weight, font.decoration, font.style, font.quality}) {
        if (text != nullptr)
            return true;
    }
    return false;
}

// The system user-interface font at weight 400 without underline.
Graphics::CSharedFont MakeSystemFont()
{
    Graphics::CSharedFont font(Graphics::GetFontManager(), Graphics::GetDefaultFontDescription());
    font.GetDescription().SetWeight(400);
    font.GetDescription().SetUnderline(false);
    return font;
}

} // namespace

// ---- CHandlerState

CSkinUIElementsHandler::CHandlerState::CHandlerState()
    : m_font(MakeSystemFont()), m_textColor(DataModel::GUIWidgets::SystemColor(DataModel::GUIWidgets::kSystemTextColor))
{
}

// Builds the state without asking for the default font description, so m_font holds only its
// manager. ResolvePendingFont has to run before an element inherits from this font.
CSkinUIElementsHandler::CHandlerState::CHandlerState(SPendingFont)
    : m_font(Graphics::GetFontManager()),
      m_textColor(DataModel::GUIWidgets::SystemColor(DataModel::GUIWidgets::kSystemTextColor)), m_fontPending(true)
{
}

// Written out field by field, while the copy constructor is defaulted: a new member is copied by
// construction on its own but is lost on assignment until it is added here. The font is carried
// over as a description, so this state's font object stays in place and only what it describes
// changes.
CSkinUIElementsHandler::CHandlerState& CSkinUIElementsHandler::CHandlerState::operator=(const CHandlerState& other)
{
    m_parentLayoutCell = other.m_parentLayoutCell;
    m_parentInsertionPosition = other.m_parentInsertionPosition;
    m_table = other.m_table;
    m_tableInsertionPosition = other.m_tableInsertionPosition;
    m_containerFrame = other.m_containerFrame;
    m_insertionFrame = other.m_insertionFrame;
    m_3DParent = other.m_3DParent;
    m_3DInsertion = other.m_3DInsertion;
    m_openList = other.m_openList;
    m_font.SetDescription(other.m_font.GetConstDescription());
    m_fontSizeMode = other.m_fontSizeMode;
    m_fontEscapement = other.m_fontEscapement;
    m_textColor = other.m_textColor;
    m_lightWidgetsAllowed = other.m_lightWidgetsAllowed;
    m_fontPending = other.m_fontPending;
    return *this;
}

// ---- Construction

CSkinUIElementsHandler::CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser* parser, ISkinUI* skinData,
                                               GUI::IResourcesManager* resources, ISkinUI* enclosingSkinData)
    : m_parser(parser), m_log(log), m_resources(resources), m_skinData(skinData), m_enclosingSkinData(enclosingSkinData),
      m_baseTextStyle(m_baseState.m_font)
{
    VESK_ASSERT(log != nullptr && parser != nullptr && skinData != nullptr);
    // Without an enclosing skin the model factory gets a null outer model; only a handler that
    // builds a collection item passes one.
    ISkinModel* outer = enclosingSkinData != nullptr ? &enclosingSkinData->GetModel() : nullptr;
    // The factory must exist before the next calls, since registering the actions and the elements
    // both go through it.
    m_modelFactory = std::make_unique<CSkinModelFactory>(log, parser, &skinData->GetModel(), outer);
    RegisterBuiltInActions();
    // Besides storing the state, this puts the first entry on the insertion-frame stack, which the
    // outermost elements then advance.
    SetState(CHandlerState(CHandlerState::SPendingFont{}));
    RegisterElements();
}

CSkinUIElementsHandler::~CSkinUIElementsHandler()
{
    // Runs the ordered clean-up while all members still exist, because the last step calls into
    // the model factory. The skin data and the parser must still be alive here too.
    ResetState();
}

void CSkinUIElementsHandler::RegisterRows(const std::vector<SUIElementRow>& rows)
{
    // A null start or end skips that half of the row, so an element may have only one handler. The
    // commands are handed to the parser and hold this handler's address, so the parser must not
    // run them once the handler is gone.
    for (const SUIElementRow& row : rows) {
        if (row.start != nullptr)
            (void)m_parser->SetStartElementHandler(
                row.name,
                new Core::TArgReturnCommand<CSkinUIElementsHandler, bool, const IConstNamedAttributes&>(this, row.start));
        if (row.end != nullptr)
            (void)m_parser->SetEndElementHandler(row.name, new Core::TReturnCommand<CSkinUIElementsHandler, bool>(this, row.end));
    }
}

void CSkinUIElementsHandler::RegisterElements()
{
    // The model elements are registered first, then the widget rows, then the custom types. The
    // flag passed last tells the custom types which pass they serve: false for the build, true for
    // the pre-parse.
    m_modelFactory->RegisterModelElements();
    RegisterRows(GetBuildElementRows());
    RegisterCustomWidgetTypes(false);
}

void CSkinUIElementsHandler::RegisterPreParseElements()
{
    m_modelFactory->RegisterPreParseElements();
    RegisterRows(GetPreParseElementRows());
    RegisterCustomWidgetTypes(true);
}

// The GUI actions that ACTION elements create by type name, each factory owned by the model
// factory: "DisplayColorDialog", "DisplayFileOpenDialog", "DisplayFileSaveDialog",
// "DisplayFolderSelectDialog", "DisplayMessageBox", "OpenUrl", "OpenDirectory", "RemoveDirectory",
// "DisplayObjectLoadDialog", "DisplayObjectSaveDialog", "CopyObject", "PasteObject", "LoadObject",
// "SaveObject", registered in that order by RegisterGUIActionFactories
// (framework/appengine/actions/GUIActionFactories.h) once the GUI actions are merged.
void CSkinUIElementsHandler::RegisterBuiltInActions()
{
    RegisterGUIActionFactories(*m_modelFactory);
}

// ---- State

void CSkinUIElementsHandler::ResetState()
{
    // Clearing the stacks of raw pointers deletes none of the cells, menus or widgets they name.
    // m_baseState is left alone, so after a reset the getters answer with the base state until
    // SetState is called.
    m_layoutCells.clear();
    // Kept pictures are keyed by a picture's address, so they are dropped before the image finder
    // forgets its pictures. Otherwise a key could outlive the picture it stands for and match a
    // new one at the same address.
    SharePictures(false);
    m_confinedPictures.clear();
    m_imageFiles.Clear();
    m_tables.clear();
    m_3DObjects.clear();
    m_containerFrames.clear();
    m_insertionFrames.clear();
    m_textStyles.clear();
    m_ownTextStyles.clear();
    m_fontEscapements.clear();
    m_textColors.clear();
    m_popupMenu = nullptr;
    m_menus.clear();
    m_menuItems.clear();
    m_menuItemStarted.clear();
    m_fileSelectFills.clear();
    m_refusedPopupMenus = 0;
    m_windows.clear();
    // This stack and the file-select fills own their commands: those still waiting are destroyed
    // without being run, as after a load that stopped early.
    m_postOpenCommands.clear();
    m_topLevelCells.clear();
    // Comes last, when no command or stack entry of this handler is left that could refer to what
    // the model factory holds.
    m_modelFactory->Clean();
}

// Makes a saved state the level that all getters fall back to, and moves the insertion points of
// its parent cell and table back to where they were. It pushes the insertion frame and does not
// clear older entries, so a fresh build calls ResetState first.
void CSkinUIElementsHandler::SetState(const CHandlerState& state)
{
    m_baseState = state;
    // m_baseTextStyle mirrors the base state's font and size mode because GetTextStyle returns a
    // reference to a whole style. Any code that changes the base font must change both.
    m_baseTextStyle.font.SetDescription(state.m_font.GetConstDescription());
    m_baseTextStyle.sizeMode = state.m_fontSizeMode;
    // A parent cell that is not a group has no insertion point; the cast then gives null and the
    // step is skipped.
    if (auto* parent = dynamic_cast<Layout::IGroupLayoutCell*>(state.m_parentLayoutCell))
        parent->SetInsertionPoint(state.m_parentInsertionPosition);
    if (state.m_table != nullptr)
        state.m_table->SetInsertionPoint(state.m_tableInsertionPosition);
    m_3DInsertion = state.m_3DInsertion;
    // The stack gets its own copy, so elements advance the insertion frame there while the one in
    // m_baseState keeps its starting value. No container frame is pushed: GetContainerFrame falls
    // back to the base state.
    m_insertionFrames.push_back(state.m_insertionFrame);
}

void CSkinUIElementsHandler::ResolvePendingFont()
{
    // Makes the call repeatable: a state that came with a real font, such as a nested build's, is
    // never overwritten by the system font.
    if (!m_baseState.m_fontPending)
        return;
    const Graphics::CSharedFont system = MakeSystemFont();
    m_baseState.m_font.SetDescription(system.GetConstDescription());
    m_baseState.m_fontPending = false;
    m_baseTextStyle.font.SetDescription(system.GetConstDescription());
}

CSkinUIElementsHandler::CHandlerState CSkinUIElementsHandler::GetState() const
{
    // Starts from the base state and refreshes only what moves during a build: the insertion frame
    // and the insertion points of the parent cell and the table. The parent cell, container frame
    // and font are those of the base level, not of the element now open.
    CHandlerState state = m_baseState;
    state.m_insertionFrame = GetInsertionFrame();
    if (auto* parent = dynamic_cast<Layout::IGroupLayoutCell*>(state.m_parentLayoutCell))
        state.m_parentInsertionPosition = parent->GetInsertionPoint();
    if (state.m_table != nullptr)
        state.m_tableInsertionPosition = state.m_table->GetInsertionPoint();
    return state;
}

const CSkinUIElementsHandler::SFrame& CSkinUIElementsHandler::GetContainerFrame() const
{
    // The reference points into the stack or the base state, so the next push or pop can
    // invalidate it. Copy the frame before changing the stack.
    return m_containerFrames.empty() ? m_baseState.m_containerFrame : m_containerFrames.back();
}

const CSkinUIElementsHandler::SFrame& CSkinUIElementsHandler::GetInsertionFrame() const
{
    return m_insertionFrames.empty() ? m_baseState.m_insertionFrame : m_insertionFrames.back();
}

Layout::ILayoutCell* CSkinUIElementsHandler::GetCurrentLayoutCell() const
{
    // A null entry on top is returned as null and does not fall back to the base cell. A child of
    // an element without a cell therefore has no parent cell, and PushLayoutCell treats it as a
    // top-level one.
    return m_layoutCells.empty() ? m_baseState.m_parentLayoutCell : m_layoutCells.back().cell;
}

const CSkinUIElementsHandler::STextStyle& CSkinUIElementsHandler::GetTextStyle() const
{
    // The stack has entries only for elements with a style of their own, so its top may belong to
    // an element several levels further out.
    if (!m_textStyles.empty())
        return m_textStyles.back();
    return m_baseTextStyle;
}

Core::CColor CSkinUIElementsHandler::GetTextColor() const
{
    return m_textColors.empty() ? m_baseState.m_textColor : m_textColors.back();
}

double CSkinUIElementsHandler::GetFontEscapement() const
{
    return m_fontEscapements.empty() ? m_baseState.m_fontEscapement : m_fontEscapements.back();
}

void CSkinUIElementsHandler::PopOpenList()
{
    // An empty stack is tolerated, because FinishBuild pops without knowing whether a list was
    // pushed.
    if (!m_windows.empty())
        m_windows.pop_back();
}

ISkinWidgetOpenList* CSkinUIElementsHandler::GetOpenList() const
{
    return m_windows.empty() ? m_baseState.m_openList : m_windows.back();
}

void CSkinUIElementsHandler::PopTable()
{
    if (!m_tables.empty())
        m_tables.pop_back();
}

Layout::CTableLayoutCell* CSkinUIElementsHandler::GetCurrentTable() const
{
    return m_tables.empty() ? m_baseState.m_table : m_tables.back();
}

void CSkinUIElementsHandler::PopMenu()
{
    if (!m_menus.empty())
        m_menus.pop_back();
}

void CSkinUIElementsHandler::Pop3DObject()
{
    if (!m_3DObjects.empty())
        m_3DObjects.pop_back();
}

GUI::OpenGL::I3DObject* CSkinUIElementsHandler::GetCurrent3DParent() const
{
    // Null entries mark starts that built nothing and are stepped over: with a viewer A below a
    // null entry the answer is A, so children of the failed element still attach to A.
    for (auto it = m_3DObjects.rbegin(); it != m_3DObjects.rend(); ++it) {
        if (*it != nullptr)
            return *it;
    }
    return m_baseState.m_3DParent;
}

void CSkinUIElementsHandler::AddPostOpenCommand(Core::TIReturnCommand<bool>* command)
{
    // Takes ownership of the command; a null one is dropped, so FinishBuild can call each entry
    // without a check.
    if (command != nullptr)
        m_postOpenCommands.emplace_back(command);
}

void CSkinUIElementsHandler::Log(int32_t type, const std::string& text) const
{
    m_log->Log(type, text.c_str(), 0);
}

// ---- Element style

double CSkinUIElementsHandler::GetParentScale() const
{
    const Layout::ILayoutCell* cell = GetCurrentLayoutCell();
    if (cell != nullptr)
        return cell->GetEffectiveScaling();
    return GetSkinPixelScaleFactor();
}

bool CSkinUIElementsHandler::ReadElementScaling(const IConstNamedAttributes& attributes)
{
    // Reset first so that the scaling of the previous element cannot carry over. The parser writes
    // to a local, so a text it cannot evaluate leaves 1 in place whatever it wrote.
    m_elementScaling = 1.0;
    double scaling = 1.0;
    const bool read = m_parser->EvaluateDoubleAttribute(attributes, "scaling", scaling);
    if (read)
        m_elementScaling = scaling;
    return read;
}

void CSkinUIElementsHandler::SetPixelScaleDefine()
{
    const double factor = GetPixelScaleFactor();
    // The stored factor starts as NaN, which is unequal to everything, so the first call always
    // formats. Later elements with the same factor reuse the text.
    if (factor != m_pixelScaleDefineFactor) {
        char* const text = m_pixelScaleDefineText;
        // 17 significant digits bring back exactly the same double when the text is read. The
        // longest such text takes 24 characters, and the byte held back from the range leaves room
        // for the terminator.
        const auto result =
            std::to_chars(text, text + sizeof(m_pixelScaleDefineText) - 1, factor, std::chars_format::general, 17);
        *result.ptr = '\0';
        m_pixelScaleDefineFactor = factor;
    }
    // Only the formatting is skipped for a repeated factor; the define itself is set for each
    // element.
    m_parser->SetDefine("PIXEL_SCALE_FACTOR", m_pixelScaleDefineText);
}

// Needs m_elementScaling of this element already read, and its own layout cell not yet pushed,
// because GetParentScale must still answer for the enclosing one. It pushes exactly one flag, one
// colour and one escapement, and a style only when the flag is true; EndTextStyle undoes precisely
// that.
void CSkinUIElementsHandler::PushTextStyle(const IConstNamedAttributes& attributes, bool systemStyle)
{
    const SStyleTexts texts = ReadStyleTexts(attributes);
    const bool own = systemStyle || m_elementScaling != 1.0 || SetsFont(texts.font);
    m_ownTextStyles.push_back(own);
    if (own)
        PushOwnTextStyle(texts.font, systemStyle);
    Core::CColor color =
        systemStyle ? DataModel::GUIWidgets::SystemColor(DataModel::GUIWidgets::kSystemTextColor) : GetTextColor();
    // The inherited colour is handed in as the default, and the result is pushed even when nothing
    // changed, so that each open element has one entry to pop.
    m_textColors.push_back(Containers::ReadColorText(texts.textColor, color));
    m_fontEscapements.push_back(Containers::ReadDoubleText(texts.escapement, GetFontEscapement()));
}

void CSkinUIElementsHandler::PushOwnTextStyle(const SFontAttributeTexts& font, bool systemStyle)
{
    // The element's style starts as a copy of the enclosing one, made in its place on the stack.
    m_textStyles.push_back(GetTextStyle());
    // The reference stays valid because nothing below pushes another style.
    STextStyle& entry = m_textStyles.back();
    Graphics::IFontDescription& description = entry.font.GetDescription();
    if (systemStyle) {
        entry.font.SetDescription(MakeSystemFont().GetConstDescription());
        const int systemSize = Graphics::GetDefaultFontDescription().GetSize();
        description.SetSize(Layout::RoundToInt(systemSize * m_elementScaling * GetParentScale()), description.GetSizeUnit());
    }
    // An inherited size already carries the scalings of the enclosing elements, so only this
    // element's factor is applied to it: 12 with a scaling of 1.5 becomes 18.
    if (m_elementScaling != 1.0)
        description.SetSize(Layout::RoundToInt(description.GetSize() * m_elementScaling), description.GetSizeUnit());
    // Applied last, so that the element's own font attributes win over the inherited and scaled
    // values.
    ApplyFontAttributes(entry, font);
}

bool CSkinUIElementsHandler::BeginElementStyle(const IConstNamedAttributes& attributes, bool systemStyle)
{
    // The order matters: the define and the text style both use the scaling read here. A false
    // result is only reported to the caller; the style is pushed all the same, so the end handler
    // finds its entries.
    const bool scaled = ReadElementScaling(attributes);
    SetPixelScaleDefine();
    PushTextStyle(attributes, systemStyle);
    return scaled;
}

void CSkinUIElementsHandler::EndTextStyle()
{
    // The flag tells whether this element pushed a style. Popping m_textStyles without looking at
    // it would take away the style of an enclosing element.
    if (!m_ownTextStyles.empty()) {
        if (m_ownTextStyles.back() && !m_textStyles.empty())
            m_textStyles.pop_back();
        m_ownTextStyles.pop_back();
    }
    if (!m_fontEscapements.empty())
        m_fontEscapements.pop_back();
    if (!m_textColors.empty())
        m_textColors.pop_back();
}

// Also removes the top layout cell, so a start handler that ends this way must have pushed an
// entry, if only a null one. Without it the enclosing element would lose its cell.
void CSkinUIElementsHandler::EndElementStyle()
{
    EndTextStyle();
    if (!m_layoutCells.empty())
        m_layoutCells.pop_back();
}

// ---- Frames

void CSkinUIElementsHandler::PushFrames(const SFrame& container, const SFrame& insertion)
{
    // The two stacks grow and shrink together through PushFrames and PopFrames; the insertion
    // stack holds one more entry at the bottom, pushed by SetState.
    m_containerFrames.push_back(container);
    m_insertionFrames.push_back(insertion);
}

// Hands the result of a closed element up to its parent. c and i are the closed element's
// container and insertion frames, p is the parent's insertion frame and q its container frame. If
// the element brought a window or native widget of its own, the next sibling goes after that one;
// if it shared the parent's, the position its children reached is passed up. For example, an
// element sharing window A whose child opened window B leaves p.window at B.
void CSkinUIElementsHandler::ApplyFrameUpdate(const SFrame& c, const SFrame& i)
{
    // Reads the back of the stack unchecked; PopFrames calls this only while an insertion frame
    // remains.
    SFrame& p = m_insertionFrames.back();
    SFrame* q = m_containerFrames.empty() ? &m_baseState.m_containerFrame : &m_containerFrames.back();
    if (c.window != nullptr) {
        if (c.window != q->window)
            p.window = c.window;
        else if (i.window != nullptr)
            p.window = i.window;
    }
    // Without a native widget there is nothing to compare, so the light widget, the sibling and
    // the tooltip stay as they are too.
    if (c.widget == nullptr)
        return;
    if (c.widget != q->widget)
        p.widget = c.widget;
    else if (i.widget != nullptr)
        p.widget = i.widget;
    if (c.lightWidget != nullptr && c.lightWidget != q->lightWidget)
        p.lightWidget = c.lightWidget;
    // The native sibling and the tooltip belong to one native view, so they go up only while both
    // frames share it. With an empty container stack q points into m_baseState, and the check
    // keeps the saved state from being altered.
    if (!m_containerFrames.empty() && c.nativeSibling != nullptr && c.widget == q->widget)
        q->nativeSibling = c.nativeSibling;
    if (!m_containerFrames.empty() && c.tooltip != nullptr && c.widget == q->widget)
        q->tooltip = c.tooltip;
}

void CSkinUIElementsHandler::PopFrames()
{
    if (m_containerFrames.empty() || m_insertionFrames.empty())
        return;
    // Copied by value, because the pops below destroy the stack entries that ApplyFrameUpdate
    // still needs.
    const SFrame container = m_containerFrames.back();
    const SFrame insertion = m_insertionFrames.back();
    m_containerFrames.pop_back();
    m_insertionFrames.pop_back();
    if (!m_insertionFrames.empty())
        ApplyFrameUpdate(container, insertion);
}

bool CSkinUIElementsHandler::DefaultEndElement()
{
    PopFrames();
    EndElementStyle();
    return true;
}

// ---- Layout-cell stack

bool CSkinUIElementsHandler::PushLayoutCell(Layout::ILayoutCell* cell, Layout::IGroupLayoutCell* group,
                                            const IConstNamedAttributes& attributes)
{
    // Read before the push at the end, while the top of the stack is still the enclosing element's
    // cell.
    Layout::ILayoutCell* parent = GetCurrentLayoutCell();
    bool result = true;
    if (parent != nullptr && cell != nullptr) {
        Layout::IGroupLayoutCell* parentGroup = CurrentLayoutGroup();
        // The skin data owns the cells it registers (those of the base parent cell); a parent
        // cell owns the others.
        const int ownership = parent == m_baseState.m_parentLayoutCell ? 0 : 1;
        // A parent that is not a group cannot take children: options is then null and the result
        // false. The cell is pushed regardless, so that the element's end handler has its own
        // entry to remove.
        Layout::ILayoutOptions* options =
            parentGroup != nullptr ? parentGroup->InsertChild(cell, Layout::CLayoutOptions(), ownership) : nullptr;
        result = options != nullptr && ApplyLayoutOptions(*options, attributes);
    }
    // A null cell skips the registration and adds only an empty entry, which is not a failure.
    if (cell != nullptr) {
        Layout::ILayoutCell* cellParent = cell->GetParentCell();
        if (cellParent == nullptr || cellParent == m_baseState.m_parentLayoutCell)
            m_skinData->AddLayoutCell(cell);
        if (cellParent == nullptr) {
            // With no parent cell to pass the skin's scale down, the cell takes it into its own
            // scaling: a scaling of 1.5 at a skin factor of 2 becomes 3. FinishBuild later shows
            // these cells and turns on their layout.
            cell->SetScaling(GetSkinPixelScaleFactor() * cell->GetScaling());
            m_topLevelCells.push_back(cell);
        }
    }
    // groupKnown is true even for a null group: the caller knows the type, so null means "not a
    // group" and no cast is tried later.
    m_layoutCells.push_back({cell, group, true});
    return result;
}

Layout::IGroupLayoutCell* CSkinUIElementsHandler::CurrentLayoutGroup()
{
    if (m_layoutCells.empty())
        return dynamic_cast<Layout::IGroupLayoutCell*>(m_baseState.m_parentLayoutCell);
    // The cast is done at most once for an open cell. groupKnown is kept apart from the pointer so
    // that a cast that gave null is not repeated for each child.
    SOpenLayoutCell& open = m_layoutCells.back();
    if (!open.groupKnown) {
        open.group = dynamic_cast<Layout::IGroupLayoutCell*>(open.cell);
        open.groupKnown = true;
    }
    return open.group;
}

double CSkinUIElementsHandler::GetSkinPixelScaleFactor() const
{
    // A zoom of 1.5 on a screen with a scale factor of 2 gives 3.
    return m_skinData->GetZoom() * m_skinData->GetScaleFactor();
}

double CSkinUIElementsHandler::GetPositivePixelScale() const
{
    const double factor = GetPixelScaleFactor();
    return factor > 0.0 ? factor : 1.0;
}

int CSkinUIElementsHandler::ScaleElementPixels(double pixels) const
{
    const double scaled = pixels * GetPositivePixelScale();
    // Adding half with the sign of the value and then truncating rounds halves away from zero: 2.5
    // becomes 3 and -2.5 becomes -3.
    const double rounded = std::trunc(scaled + (scaled < 0 ? -0.5 : 0.5));
    // The clamp comes before the cast, since converting a double outside the range of int is
    // undefined behaviour.
    return static_cast<int>(std::clamp(rounded, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

bool CSkinUIElementsHandler::BeginGroupCell(const IConstNamedAttributes& attributes, Layout::ELayoutType orientation)
{
    (void)BeginElementStyle(attributes, false);
    // The sizes go in as skin pixels, with fractions cut off and no scale applied, unlike the
    // widget sizes below.
    const int width = static_cast<int>(Containers::GetAttributeDoubleStrict(attributes, "width", 0.0));
    const int height = static_cast<int>(Containers::GetAttributeDoubleStrict(attributes, "height", 0.0));
    const int margin = Containers::GetAttributeInt(attributes, "margin", 0);
    // "margin" is the default for both directions: margin 4 with v_margin 10 gives 4 horizontally
    // and 10 vertically.
    const int hMargin = Containers::GetAttributeInt(attributes, "h_margin", margin);
    const int vMargin = Containers::GetAttributeInt(attributes, "v_margin", margin);
    const int spacing = Containers::GetAttributeInt(attributes, "spacing", 0);
    auto* cell = new Layout::CGroupLayoutCell(width, height, hMargin, vMargin, spacing, orientation);
    const bool applied = ApplyGroupCellAttributes(*cell, attributes);
    const char* widthText = attributes.GetValue("width");
    const char* heightText = attributes.GetValue("height");
    // An absent or empty text means automatic, which the number alone cannot tell: a width of "0"
    // also reads as 0 but is a fixed size.
    cell->SetAutoWidth(widthText == nullptr || *widthText == '\0');
    cell->SetAutoHeight(heightText == nullptr || *heightText == '\0');
    const bool pushed = PushLayoutCell(cell, cell, attributes);
    // Both steps have already run when their results are joined, so a failing attribute cannot
    // keep the cell off the stack.
    return applied && pushed;
}

// ---- Sizes

void CSkinUIElementsHandler::ApplyScaledSize(Graphics::I2DSize& widget, const IConstNamedAttributes& attributes) const
{
    // -1 marks a missing dimension, so a width written as -1 counts as not given. A missing
    // dimension keeps the widget's current size unscaled: a 100 by 20 widget with width 50 at
    // scale 2 stays 100 by 20.
    const double scale = GetPixelScaleFactor();
    Core::C2DSize size = widget.GetSize();
    const double width = Containers::GetAttributeDoubleStrict(attributes, "width", -1.0);
    const double height = Containers::GetAttributeDoubleStrict(attributes, "height", -1.0);
    if (width != -1.0)
        size.width = Layout::RoundToInt(width * scale);
    if (height != -1.0)
        size.height = Layout::RoundToInt(height * scale);
    widget.SetSize(size);
}

void CSkinUIElementsHandler::ApplySystemWidgetSize(Graphics::I2DSize& widget, const IConstNamedAttributes& attributes) const
{
    // Here the widget's current size is scaled as well: 100 by 20 with width 50 at scale 2 becomes
    // 100 by 40. A second call would scale the missing dimension again.
    const double scale = GetPixelScaleFactor();
    const Core::C2DSize current = widget.GetSize();
    const double width = Containers::GetAttributeDoubleStrict(attributes, "width", -1.0);
    const double height = Containers::GetAttributeDoubleStrict(attributes, "height", -1.0);
    widget.SetSize({Layout::RoundToInt((width != -1.0 ? width : current.width) * scale),
                    Layout::RoundToInt((height != -1.0 ? height : current.height) * scale)});
}

void CSkinUIElementsHandler::ApplyTextDrawerSize(Graphics::CTextDrawer& drawer, const IConstNamedAttributes& attributes,
                                                 bool& widthGiven, bool& heightGiven) const
{
    const double width = Containers::GetAttributeDoubleStrict(attributes, "width", -1.0);
    const double height = Containers::GetAttributeDoubleStrict(attributes, "height", -1.0);
    widthGiven = width != -1.0;
    heightGiven = height != -1.0;
    // Without a width there is no edge to break lines at, so word breaking is switched off before
    // the text is measured.
    if (!widthGiven) {
        Graphics::TextPlacement placement = drawer.GetTextPlacement();
        placement.flags &= ~Graphics::TextPlacement::kWordBreak;
        drawer.SetTextPlacement(placement);
    }
    drawer.SetAutoSize(!widthGiven, !heightGiven);
    const double scale = GetPixelScaleFactor();
    // The text is measured at the width it is given (none without a width).
    drawer.SetSize({widthGiven ? Layout::RoundToInt(width * scale) : 0, drawer.GetSize().height});
    // The box is measured after the width is set, so a missing height follows the wrapped text:
    // width 80 at scale 1.5 wraps at 120. Given dimensions then replace the measured ones.
    Core::C2DSize size = drawer.GetTextBoxSize();
    if (widthGiven)
        size.width = Layout::RoundToInt(width * scale);
    if (heightGiven)
        size.height = Layout::RoundToInt(height * scale);
    drawer.SetSize(size);
}

// ---- Connections

void CSkinUIElementsHandler::QueueConnect(Core::TIReturnCommand<bool>* command, bool wanted, Core::IDisconnect* disconnect)
{
    // This method owns the command, so one that is not wanted is deleted here, and no disconnect
    // is registered for a connection that will not be made.
    if (!wanted) {
        delete command;
        return;
    }
    m_modelFactory->QueueLinkCommand(command);
    m_skinData->AddUnloadDisconnect(disconnect);
}

const IConstAppObjectsDictionary& CSkinUIElementsHandler::GetObjectsDictionary() const
{
    return m_modelFactory->GetObjectsDictionary();
}

// With the prefix "x_", an "action_id" request looks for "x_action" first and reads "x_action_id"
// only when that is absent. An empty "x_action" counts as given.
void CSkinUIElementsHandler::ConnectViewer(const char* attributeName, DataModel::Controls::CStringViewer& viewer,
                                           const IConstNamedAttributes& attributes, const char* prefix)
{
    // A button's "action" names what it shows in place of "action_id" when it is given.
    const bool action = std::strcmp(attributeName, "action_id") == 0 &&
                        attributes.GetValue(CoreUtilities::CJoinedText{prefix, "action"}.c_str()) != nullptr;
    ConnectWidget<const IConstCaptureString>(viewer, &viewer, attributes, action ? "action" : attributeName, prefix);
}

// ---- End of the build

bool CSkinUIElementsHandler::FinishBuild()
{
    m_hostingWidget = nullptr;
    // The model is built before any cell is shown or any post-open command runs.
    bool result = m_modelFactory->BuildModel();
    Layout::ILayoutCell* rootCell = m_baseState.m_parentLayoutCell;
    {
        for (Layout::ILayoutCell* cell : m_topLevelCells)
            cell->ApplyVisibility(true);
        if (rootCell != nullptr) {
            // A base cell inside another layout is shown only when its parent is shown, so a
            // nested build cannot appear within a hidden part.
            const Layout::ILayoutCell* parent = rootCell->GetParentCell();
            rootCell->ApplyVisibility(parent == nullptr || parent->IsShownInTree());
        }
    }
    Log(2, "Executing Post Open Commands");
    // Execute stands on the left of && so that every command runs even after one has failed. The
    // commands must not add post-open commands to this handler, since growing the vector would
    // invalidate the loop.
    for (const auto& command : m_postOpenCommands)
        result = command->Execute() && result;
    m_postOpenCommands.clear();
    {
        // Automatic layout is switched on only after the post-open commands, so that what they add
        // is in place by then. A collection that builds several items keeps it off through
        // m_leaveAutoLayoutOff.
        if (rootCell != nullptr && !m_leaveAutoLayoutOff)
            rootCell->SetAutoLayout(true, m_showWhenBuilt);
        for (Layout::ILayoutCell* cell : m_topLevelCells)
            cell->SetAutoLayout(true, true);
        m_topLevelCells.clear();
        PopOpenList();
    }
    Log(2, "Building widgets...");
    return result;
}

} // namespace Vesk::AppEngine
