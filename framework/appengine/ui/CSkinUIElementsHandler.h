#pragma once
// The element handler of the skin UI factory: it owns the skin model factory, registers one start
// handler (and, for all but LOAD_FONT and MENU_SEPARATOR, one end handler) per widget element on
// the skin parser, and keeps the nesting state every element handler reads while a skin is built:
// the frame stacks (the parent window, native widget and light widget of the next widget, and the
// sibling after which it goes), the layout-cell stack, the inherited text style, the window stack
// of open lists, the table, menu and 3D stacks. Each start handler pushes and its end handler pops,
// so a widget lands in the widget, cell or window of its enclosing element and inherits its scale,
// font, text colour and escapement; nested builds (sub-skins, collection items) save and restore
// the state through GetState and SetState.
//
// Element handlers are member operations bound into parser commands (SUIElementRow); the rows of
// both passes are listed once, in registration order, in CSkinUIElementTable.cpp. The operations
// of one idea live in one file each:
// - CSkinUIElementsHandler.cpp: state, stacks, text style, frames, layout-cell stack, sizes, build end;
// - CSkinUIElementsHandlerWidgets.cpp: common widget attributes, cursors, blend modes, images;
// - CSkinUIElementsHandlerElements.cpp: WIDGET and IMAGE_GROUP_BOX;
// - CSkinUIElementsHandlerPreParse.cpp: the pre-parse handlers;
// - CSkinUIElementsHandlerLayout.cpp: the layout operations and the layout elements (COLUMN, ROW,
//   CELL, LAYER_STACK, TABLE, TABLE_ROW);
// - CSkinUIElementsHandlerFonts.cpp: the font attributes and LOAD_FONT.
//
// Main thread: the handler runs on the thread that loads the skin and takes no lock.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/appengine/ui/TConnectWidgetCommand.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/core/CColor.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/core/TOwnership.h"
#include "framework/core/events/ICommand.h"
#include "framework/graphics/CSharedFont.h"
#include "framework/gui/layout/ELayoutType.h"

namespace Vesk::Graphics {
class I2DGraphics;
class I2DSize;
class ISharedImageResource;
class CTextDrawer;
} // namespace Vesk::Graphics

namespace Vesk::GUI {
class ICursor;
class ILightWidget;
class IMenu;
class IResourcesManager;
class IWidget;
class IWidgetBase;
class IWindow;
class CLightWidgetLayoutCell;
class CWidgetLayoutCell;
namespace OpenGL {
class I3DObject;
}
} // namespace Vesk::GUI

namespace Vesk::Layout {
class CGroupLayoutCell;
class CTableLayoutCell;
class IGroupLayoutCell;
class ILayoutCell;
class ILayoutOptions;
} // namespace Vesk::Layout

namespace Vesk::DataModel::Controls {
class CStringViewer;
}
namespace Vesk::Core {
class IDisconnect;
}

namespace Vesk::AppEngine {

class IConstAppObjectsDictionary;
class ISkinUI;
class CSkinModelFactory;
class CSkinParser;
class ISkinWidgetOpenList;

class CSkinUIElementsHandler {
public:
    // Four references: the parent window, the parent native widget, the parent light widget and
    // the native sibling under a light parent (container frames); or, at the same positions, the
    // child after which the next child of that kind goes (insertion frames: none puts a light
    // widget at the end of its parent's children and a native widget below all its siblings).
    struct SFrame {
        GUI::IWindow* window = nullptr;
        GUI::IWidget* widget = nullptr;
        GUI::ILightWidget* lightWidget = nullptr;
        GUI::IWidget* nativeSibling = nullptr;
    };

    // One entry of the text-style stack.
    struct STextStyle {
        explicit STextStyle(const Graphics::CSharedFont& sourceFont, int mode = 1) : font(sourceFont), sizeMode(mode) {}
        Graphics::CSharedFont font;
        // 1 character, 0 cell.
        int sizeMode = 1;
    };

    // The state a build starts from, which nested builds save and restore. A fresh state has no
    // references, the system font (weight 400, no underline, size mode 1), escapement 0, the
    // system text colour and light widgets allowed.
    class CHandlerState {
    public:
        CHandlerState();
        CHandlerState(const CHandlerState& other) = default;
        CHandlerState& operator=(const CHandlerState& other);

        // Receives the build's top-level cells and gives their parent scale.
        Layout::ILayoutCell* m_parentLayoutCell = nullptr;
        Layout::ILayoutCell* m_parentInsertionPosition = nullptr;
        // The table TABLE_ROW uses while the table stack is empty.
        Layout::CTableLayoutCell* m_table = nullptr;
        Layout::ILayoutCell* m_tableInsertionPosition = nullptr;
        SFrame m_containerFrame;
        SFrame m_insertionFrame;
        GUI::OpenGL::I3DObject* m_3DParent = nullptr;
        GUI::OpenGL::I3DObject* m_3DInsertion = nullptr;
        ISkinWidgetOpenList* m_openList = nullptr;
        Graphics::CSharedFont m_font;
        int m_fontSizeMode = 1;
        double m_fontEscapement = 0.0;
        Core::CColor m_textColor;
        bool m_lightWidgetsAllowed = true;
    };

    // A start handler receives the element's attributes and answers success; an end handler
    // answers success. A false result fails the load at its end but never stops the parse.
    using StartHandler = bool (CSkinUIElementsHandler::*)(const Containers::IConstNamedAttributes& attributes);
    using EndHandler = bool (CSkinUIElementsHandler::*)();
    // One element of a pass: end may be null (no end handler registered).
    struct SUIElementRow {
        const char* name;
        StartHandler start;
        EndHandler end;
    };

    // The log, parser and skin data are not owned and outlive the handler; resources (the hosting
    // skin's resource context) may be null (no image, no cursor file then); enclosingSkinData is
    // set only for the handler that builds a collection item.
    CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser* parser, ISkinUI* skinData, GUI::IResourcesManager* resources,
                           ISkinUI* enclosingSkinData = nullptr);
    ~CSkinUIElementsHandler();
    CSkinUIElementsHandler(const CSkinUIElementsHandler&) = delete;
    CSkinUIElementsHandler& operator=(const CSkinUIElementsHandler&) = delete;

    // The passes: the model factory's table, then the widget elements.
    void RegisterElements();
    void RegisterPreParseElements();

    // Empties every stack, destroys the queued post-open commands and resets the model factory.
    void ResetState();
    void SetState(const CHandlerState& state);
    [[nodiscard]] CHandlerState GetState() const;
    [[nodiscard]] const CHandlerState& GetBaseState() const { return m_baseState; }

    // The per-element inheritance step (scaling, "PIXEL_SCALE_FACTOR", font, text colour,
    // escapement) and its undo. False only for a "scaling" the parser cannot evaluate.
    bool BeginElementStyle(const Containers::IConstNamedAttributes& attributes, bool systemStyle);
    void EndElementStyle();
    // The text style, font escapement and text colour only (TABLE_ROW, which pushes no cell).
    void EndTextStyle();
    void PushFrames(const SFrame& container, const SFrame& insertion);
    void PopFrames();
    // Adds cell (or a none entry) under the current parent cell and pushes it.
    bool PushLayoutCell(Layout::ILayoutCell* cell, const Containers::IConstNamedAttributes& attributes);
    // COLUMN, ROW, CELL, LAYER_STACK.
    bool BeginGroupCell(const Containers::IConstNamedAttributes& attributes, Layout::ELayoutType orientation);
    // "width" and "height" (strict numbers) times the element's scale over the current size.
    void ApplyScaledSize(Graphics::I2DSize& widget, const Containers::IConstNamedAttributes& attributes) const;
    void ApplySystemWidgetSize(Graphics::I2DSize& widget, const Containers::IConstNamedAttributes& attributes) const;
    void ApplyTextDrawerSize(Graphics::CTextDrawer& drawer, const Containers::IConstNamedAttributes& attributes, bool& widthGiven,
                             bool& heightGiven) const;
    // Queues the connect command of a string viewer ("string_id" for TEXT and TOOLTIP) and
    // registers its disconnect command.
    void ConnectViewer(const char* attributeName, DataModel::Controls::CStringViewer& viewer,
                       const Containers::IConstNamedAttributes& attributes, const char* prefix);
    // Queues the connect command of target for the id in the attribute (prefixed) and registers
    // the disconnect of disconnect (may be null) with the skin data. An absent attribute leaves
    // the target unconnected without failing; a present one, even empty, is looked up at link
    // time and reported when it names nothing of the kind.
    template <class Source>
    void ConnectWidget(Core::TIConnect<Source>& target, Core::IDisconnect* disconnect,
                       const Containers::IConstNamedAttributes& attributes, const char* attributeName, const char* prefix = "")
    {
        const std::string name = std::string(prefix != nullptr ? prefix : "") + attributeName;
        QueueConnect(new TConnectWidgetCommand<Source>(&GetObjectsDictionary(), &target, attributes.GetValue(name.c_str())),
                     attributes.GetValue(name.c_str()) != nullptr, disconnect);
    }
    bool DefaultEndElement();
    void SetShowWhenBuilt(bool show) { m_showWhenBuilt = show; }
    // The end of the build pass (run by the SKIN end handler).
    bool FinishBuild();

    // Common widget attributes (CSkinUIElementsHandlerWidgets.cpp).
    bool AttachLightWidget(GUI::ILightWidget* widget, const Containers::IConstNamedAttributes& attributes,
                           bool mouseSensitiveByDefault, bool autoSize, bool widthFromWidget, bool heightFromWidget,
                           bool registerWithSkin);
    bool ApplyNativeWidgetAttributes(GUI::IWidget* widget, const Containers::IConstNamedAttributes& attributes,
                                     bool mouseSensitiveByDefault);
    bool PlaceNativeWidget(GUI::IWidget* widget, const Containers::IConstNamedAttributes& attributes, bool autoSize,
                           bool widthFromWidget, bool heightFromWidget, bool openCommand, bool position);
    bool ApplyCommonWidgetAttributes(GUI::IWidgetBase& widget, const Containers::IConstNamedAttributes& attributes,
                                     bool mouseSensitiveByDefault, Graphics::I2DGraphics* dragImage);
    // A new cursor the caller deletes, or null (unknown names and unreadable files are warnings).
    [[nodiscard]] GUI::ICursor* CreateCursorFromAttribute(const Containers::IConstNamedAttributes& attributes);
    // The blend mode code of a name; 2 (src_over) for an unknown one.
    [[nodiscard]] static int ParseBlendMode(const char* name);
    // The image named by the name parts (e.g. {"image", "_top"}) and its mouse mask; each new
    // (the caller owns it) or null.
    // The display mask of an image ("" for none): the "<name>_mask" attribute, else the image
    // file with "_mask" inserted when it exists; only looked for when "ignore_mask_file" is
    // "false"/"0" or the image is neither ".png" nor ".svg".
    [[nodiscard]] std::string FindDisplayMaskFile(const Containers::IConstNamedAttributes& attributes,
                                                  const std::vector<const char*>& nameParts, const std::string& imagePath);
    void LoadImageAndMasks(const Containers::IConstNamedAttributes& attributes, const std::vector<const char*>& nameParts,
                           Graphics::ISharedImageResource*& image, Graphics::ISharedImageResource*& mouseMask);

    // Layout operations (CSkinUIElementsHandlerLayout.cpp).
    bool ApplyGroupCellAttributes(Layout::CGroupLayoutCell& cell, const Containers::IConstNamedAttributes& attributes);
    bool ApplyLayoutCellAttributes(Layout::IGroupLayoutCell& cell, const Containers::IConstNamedAttributes& attributes);
    bool ApplyLayoutOptions(Layout::ILayoutOptions& options, const Containers::IConstNamedAttributes& attributes);
    GUI::CLightWidgetLayoutCell* CreateLightWidgetLayoutCell(GUI::ILightWidget* widget,
                                                             const Containers::IConstNamedAttributes& attributes, bool autoSize,
                                                             bool widthFromWidget, bool heightFromWidget);
    GUI::CWidgetLayoutCell* CreateWidgetLayoutCell(GUI::IWidget* widget, const Containers::IConstNamedAttributes& attributes,
                                                   bool autoSize, bool widthFromWidget, bool heightFromWidget);
    bool PlaceHostingWidget(GUI::IWidget* widget, GUI::ILightWidget* hosted, const Containers::IConstNamedAttributes& attributes,
                            bool autoSize, bool widthFromWidget, bool heightFromWidget, bool openCommand, bool position);
    void AddOpenWidgetCommand(GUI::IWidget* widget);
    // The font attributes over an entry copied from the parent and scaled (CSkinUIElementsHandlerFonts.cpp).
    void ApplyFontAttributes(STextStyle& entry, const Containers::IConstNamedAttributes& attributes);

    // What element handlers read and change.
    [[nodiscard]] Core::IMessageLog* GetMessageLog() const { return m_log; }
    [[nodiscard]] CSkinParser& GetParser() const { return *m_parser; }
    [[nodiscard]] CSkinModelFactory& GetModelFactory() const { return *m_modelFactory; }
    [[nodiscard]] ISkinUI& GetSkinData() const { return *m_skinData; }
    [[nodiscard]] ISkinUI* GetEnclosingSkinData() const { return m_enclosingSkinData; }
    [[nodiscard]] GUI::IResourcesManager* GetResources() const { return m_resources; }
    [[nodiscard]] bool IsRootHost() const { return m_rootHost; }
    void SetRootHost(bool rootHost) { m_rootHost = rootHost; }
    // The "scaling" of the element being started (1 before any).
    [[nodiscard]] double GetElementScaling() const { return m_elementScaling; }
    // The total scale of the top layout cell, else of the base state's parent cell, else the
    // skin's pixel scale factor.
    [[nodiscard]] double GetParentScale() const;
    // Element scaling × parent scale: the value of "PIXEL_SCALE_FACTOR" for the element.
    [[nodiscard]] double GetPixelScaleFactor() const { return m_elementScaling * GetParentScale(); }
    // The skin's own pixel scale factor (zoom × the screen's backing scale), from the skin data.
    [[nodiscard]] double GetSkinPixelScaleFactor() const;
    // The top frames (the base state's when a stack is empty).
    [[nodiscard]] const SFrame& GetContainerFrame() const;
    [[nodiscard]] const SFrame& GetInsertionFrame() const;
    // The top of the layout-cell stack (may be none), else the base state's parent cell.
    [[nodiscard]] Layout::ILayoutCell* GetCurrentLayoutCell() const;
    [[nodiscard]] bool IsLayoutCellStackEmpty() const { return m_layoutCells.empty(); }
    [[nodiscard]] const STextStyle& GetTextStyle() const;
    [[nodiscard]] Core::CColor GetTextColor() const;
    [[nodiscard]] double GetFontEscapement() const;
    [[nodiscard]] bool AreLightWidgetsAllowed() const { return m_baseState.m_lightWidgetsAllowed; }
    // The window stack of open lists (the base state's list when empty).
    void PushOpenList(ISkinWidgetOpenList* list) { m_windows.push_back(list); }
    void PopOpenList();
    [[nodiscard]] ISkinWidgetOpenList* GetOpenList() const;
    [[nodiscard]] bool IsWindowStackEmpty() const { return m_windows.empty(); }
    // The table stack (TABLE, TABLE_ROW): the base state's table when empty.
    void PushTable(Layout::CTableLayoutCell* table) { m_tables.push_back(table); }
    void PopTable();
    [[nodiscard]] Layout::CTableLayoutCell* GetCurrentTable() const;
    // The menu stack (POPUP_MENU, MENU_ITEM, FILE_SELECT_MENU).
    void SetCurrentPopupMenu(GUI::IMenu* menu) { m_popupMenu = menu; }
    [[nodiscard]] GUI::IMenu* GetCurrentPopupMenu() const { return m_popupMenu; }
    void PushMenu(GUI::IMenu* menu) { m_menus.push_back(menu); }
    void PopMenu();
    [[nodiscard]] GUI::IMenu* GetCurrentMenu() const { return m_menus.empty() ? nullptr : m_menus.back(); }
    // The 3D stack (VIEW_3D and the 3D objects) and the object the next one goes before.
    void Push3DObject(GUI::OpenGL::I3DObject* object) { m_3DObjects.push_back(object); }
    void Pop3DObject();
    [[nodiscard]] GUI::OpenGL::I3DObject* GetCurrent3DParent() const;
    void Set3DInsertion(GUI::OpenGL::I3DObject* object) { m_3DInsertion = object; }
    [[nodiscard]] GUI::OpenGL::I3DObject* Get3DInsertion() const { return m_3DInsertion; }
    // Owned commands run once at the end of the build (VSML_WIDGET's sub-skin loads).
    void AddPostOpenCommand(Core::TIReturnCommand<bool>* command);
    // The hosting widget, valid while SKIN is open.
    void SetHostingWidget(GUI::IWidget* widget) { m_hostingWidget = widget; }
    [[nodiscard]] GUI::IWidget* GetHostingWidget() const { return m_hostingWidget; }
    [[nodiscard]] bool GetShowWhenBuilt() const { return m_showWhenBuilt; }
    // Logs a message of level 0 (type 0 error, 1 warning, 2 information).
    void Log(int32_t type, const std::string& text) const;

    // Layout elements (CSkinUIElementsHandlerLayout.cpp).
    bool OnColumnStart(const Containers::IConstNamedAttributes& attributes);
    bool OnRowStart(const Containers::IConstNamedAttributes& attributes);
    bool OnCellStart(const Containers::IConstNamedAttributes& attributes);
    bool OnLayerStackStart(const Containers::IConstNamedAttributes& attributes);
    // COLUMN, ROW, CELL and LAYER_STACK: EndElementStyle; true.
    bool OnGroupCellEnd();
    bool OnTableStart(const Containers::IConstNamedAttributes& attributes);
    bool OnTableEnd();
    bool OnTableRowStart(const Containers::IConstNamedAttributes& attributes);
    bool OnTableRowEnd();
    // LOAD_FONT (CSkinUIElementsHandlerFonts.cpp).
    bool OnLoadFontStart(const Containers::IConstNamedAttributes& attributes);

    // Widget containers (CSkinUIElementsHandlerElements.cpp).
    bool OnWidgetStart(const Containers::IConstNamedAttributes& attributes);
    bool OnImageGroupBoxStart(const Containers::IConstNamedAttributes& attributes);
    // Pre-parse handlers (CSkinUIElementsHandlerPreParse.cpp): the requests of one element kind.
    bool PreParseCommon(const Containers::IConstNamedAttributes& attributes);
    bool PreParseStringId(const Containers::IConstNamedAttributes& attributes);
    bool PreParseParamId(const Containers::IConstNamedAttributes& attributes);
    bool PreParseMenuButton(const Containers::IConstNamedAttributes& attributes);
    bool PreParseXYZPad(const Containers::IConstNamedAttributes& attributes);
    bool PreParseZoomSelectPad(const Containers::IConstNamedAttributes& attributes);
    bool PreParseParamInfoId(const Containers::IConstNamedAttributes& attributes);
    bool PreParseXYZParamInfoId(const Containers::IConstNamedAttributes& attributes);
    bool PreParseCurveId(const Containers::IConstNamedAttributes& attributes);
    bool PreParseXYCurveId(const Containers::IConstNamedAttributes& attributes);
    bool PreParseSurfaceId(const Containers::IConstNamedAttributes& attributes);
    bool PreParseAction(const Containers::IConstNamedAttributes& attributes);
    bool PreParseMenuItem(const Containers::IConstNamedAttributes& attributes);
    bool PreParseFileSelectMenu(const Containers::IConstNamedAttributes& attributes);
    bool PreParseView3D(const Containers::IConstNamedAttributes& attributes);
    bool PreParseCanvas(const Containers::IConstNamedAttributes& attributes);
    bool PreParseRequires(const Containers::IConstNamedAttributes& attributes);

    // The element tables, in registration order (CSkinUIElementTable.cpp).
    [[nodiscard]] static const std::vector<SUIElementRow>& GetBuildElementRows();
    [[nodiscard]] static const std::vector<SUIElementRow>& GetPreParseElementRows();

private:
    void RegisterRows(const std::vector<SUIElementRow>& rows);
    // Takes command; queues it when wanted (else destroys it) with the disconnect of disconnect.
    void QueueConnect(Core::TIReturnCommand<bool>* command, bool wanted, Core::IDisconnect* disconnect);
    [[nodiscard]] const IConstAppObjectsDictionary& GetObjectsDictionary() const;
    void RegisterBuiltInActions();
    // Steps of BeginElementStyle.
    bool ReadElementScaling(const Containers::IConstNamedAttributes& attributes);
    void SetPixelScaleDefine();
    void PushTextStyle(const Containers::IConstNamedAttributes& attributes, bool systemStyle);
    void ApplyFrameUpdate(const SFrame& container, const SFrame& insertion);
    // Steps of ApplyCommonWidgetAttributes.
    void ApplyFlagAttributes(GUI::IWidgetBase& widget, const Containers::IConstNamedAttributes& attributes,
                             bool mouseSensitiveByDefault);
    bool ApplyOpacityAttribute(GUI::IWidgetBase& widget, const Containers::IConstNamedAttributes& attributes);
    bool ExposeInputProperties(GUI::IWidgetBase& widget, const Containers::IConstNamedAttributes& attributes);
    // Steps of LoadImageAndMasks.
    std::string FindMouseMaskFile(const Containers::IConstNamedAttributes& attributes, const std::vector<const char*>& nameParts);

    bool m_rootHost = false;
    double m_elementScaling = 1.0;
    // The last pixel scale factor written as the define and its text (most elements repeat it).
    double m_pixelScaleDefineFactor = std::numeric_limits<double>::quiet_NaN();
    char m_pixelScaleDefineText[32] = {};
    CSkinParser* m_parser;
    std::vector<Layout::ILayoutCell*> m_layoutCells;
    std::vector<Layout::CTableLayoutCell*> m_tables;
    std::vector<GUI::OpenGL::I3DObject*> m_3DObjects;
    GUI::OpenGL::I3DObject* m_3DInsertion = nullptr;
    std::vector<SFrame> m_containerFrames;
    std::vector<SFrame> m_insertionFrames;
    std::vector<STextStyle> m_textStyles;
    std::vector<double> m_fontEscapements;
    std::vector<Core::CColor> m_textColors;
    GUI::IMenu* m_popupMenu = nullptr;
    std::vector<GUI::IMenu*> m_menus;
    std::vector<ISkinWidgetOpenList*> m_windows;
    Core::IMessageLog* m_log;
    GUI::IResourcesManager* m_resources;
    std::unique_ptr<CSkinModelFactory> m_modelFactory;
    ISkinUI* m_skinData;
    ISkinUI* m_enclosingSkinData;
    bool m_showWhenBuilt = true;
    CHandlerState m_baseState;
    // The base state's text style, as the text-style stack's fall-back.
    STextStyle m_baseTextStyle;
    GUI::IWidget* m_hostingWidget = nullptr;
    std::vector<std::unique_ptr<Core::TIReturnCommand<bool>>> m_postOpenCommands;
    std::vector<Layout::ILayoutCell*> m_topLevelCells;

    friend class CSkinUIFactory;
};

} // namespace Vesk::AppEngine
