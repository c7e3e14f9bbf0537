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
// - CSkinUIElementsHandlerParamControls.cpp: the parameter control attribute groups;
// - CSkinUIElementsHandlerKnobs.cpp: knobs, sliders and meters;
// - CSkinUIElementsHandlerPads.cpp: the pads, the joystick, the mouse coordinates and the zoom selector;
// - CSkinUIElementsHandlerButtons.cpp, CSkinUIElementsHandlerMenuButtons.cpp: parameter buttons,
//   toggle switches and menu buttons;
// - CSkinUIElementsHandlerText.cpp, CSkinUIElementsHandlerParamText.cpp: the text elements;
// - CSkinUIElementsHandlerPreParse.cpp: the pre-parse handlers;
// - CSkinUIElementsHandlerLayout.cpp: the layout operations and the layout elements (COLUMN, ROW,
//   CELL, LAYER_STACK, TABLE, TABLE_ROW);
// - CSkinUIElementsHandlerFonts.cpp: the font attributes and LOAD_FONT;
// - CSkinUIElementsHandlerCanvas.cpp: CANVAS;
// - CSkinUIElementsHandler3D.cpp: VIEW_3D and its objects;
// - CSkinUIElementsHandlerGraphs.cpp, CSkinUIElementsHandlerCurves.cpp: rulers, colour scales,
//   grids, curve graphs and colour maps.
//
// Main thread: the handler runs on the thread that loads the skin and takes no lock.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/appengine/ui/CNameParts.h"
#include "framework/appengine/ui/CSkinImageFileFinder.h"
#include "framework/appengine/ui/TConnectWidgetCommand.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/core/CColor.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/core/IValueChangedEventProvider.h"
#include "framework/core/core/TOwnership.h"
#include "framework/core/coreutilities/CJoinedText.h"
#include "framework/core/events/ICommand.h"
#include "framework/graphics/CImageCopyRoom.h"
#include "framework/graphics/CSharedFont.h"
#include "framework/graphics/ISharedImageResource.h"
#include "framework/gui/layout/ELayoutType.h"

namespace Vesk::Graphics {
class I2DGraphics;
class I2DSize;
class ISharedImageResource;
class CTextDrawer;
} // namespace Vesk::Graphics

namespace Vesk::GUI {
class CGenericWindow;
class CWindowBase;
class IChildCreate;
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
class C3DObjectBase;
class CGUI3DObjectViewer;
class I3DObject;
} // namespace OpenGL
namespace Widgets {
class CTextEditBoxBase;
class CTooltipBase;
} // namespace Widgets
} // namespace Vesk::GUI

namespace Vesk::Layout {
class CGroupLayoutCell;
class CTableLayoutCell;
class IGroupLayoutCell;
class ILayoutCell;
class ILayoutOptions;
} // namespace Vesk::Layout

namespace Vesk::DataModel::Controls {
class CActionControl;
class CParamControl;
class CParamViewer;
class CParamViewerConfig;
class CCurveViewer;
class CStringViewer;
class IParamViewerConfig;
} // namespace Vesk::DataModel::Controls
namespace Vesk::DataModel::GUIWidgets {
class CButtonUserControl;
class CParamKnobWidgetBase;
class CParamPadWidgetBase;
class CParamLinearMeterGraphicsBase;
class CPushableImageWidgetGraphics;
class CPushableWidgetState;
class CTextControlGraphics;
} // namespace Vesk::DataModel::GUIWidgets
namespace Vesk::Core {
class IDisconnect;
class IEnable;
} // namespace Vesk::Core

namespace Vesk::AppEngine {

class IConstAppObjectsDictionary;
class ISkinUI;
class CSkinModelFactory;
class CSkinParser;
class ICustomWidgetFactory;
class ISkinWidgetOpenList;
class CDirectoryMenuBuilder;
class CMenuItemConnect;
class CWindowController;
class CPopupMenuWidget;
struct SFontAttributeTexts;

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
        // Container frames: the tooltip of the native view the frame belongs to, which every
        // tooltip element inside that view adds its area to (handed up as the nativeSibling is).
        GUI::Widgets::CTooltipBase* tooltip = nullptr;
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
        // A fresh state whose system font is left to the first pass (m_fontPending): the state a
        // handler holds between builds, so that making a handler (every plug-in instance makes
        // one) reads no font configuration.
        struct SPendingFont {};

        CHandlerState();
        explicit CHandlerState(SPendingFont);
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
        // m_font is still empty and takes the system font when a pass starts.
        bool m_fontPending = false;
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
    // Gives a base state made with a pending font the system font; each pass starts with it.
    void ResolvePendingFont();

    // The per-element inheritance step (scaling, "PIXEL_SCALE_FACTOR", font, text colour,
    // escapement) and its undo. False only for a "scaling" the parser cannot evaluate.
    bool BeginElementStyle(const Containers::IConstNamedAttributes& attributes, bool systemStyle);
    void EndElementStyle();
    // The text style, font escapement and text colour only (TABLE_ROW, which pushes no cell).
    void EndTextStyle();
    void PushFrames(const SFrame& container, const SFrame& insertion);
    void PopFrames();
    // Adds cell (or a none entry) under the current parent cell and pushes it; group is the same
    // cell as a group (its creator knows the type), so that adding its children needs no cast.
    bool PushLayoutCell(Layout::ILayoutCell* cell, Layout::IGroupLayoutCell* group,
                        const Containers::IConstNamedAttributes& attributes);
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
        // The name is only looked up: it is put together on the stack.
        const CoreUtilities::CJoinedText name{prefix, attributeName};
        const char* id = attributes.GetValue(name.c_str());
        if (id != nullptr)
            QueueConnect(TConnectWidgetCommand<Source>::Make(&GetObjectsDictionary(), &target, id), true, disconnect);
    }
    bool DefaultEndElement();
    void SetShowWhenBuilt(bool show) { m_showWhenBuilt = show; }
    // The end of the build pass (run by the SKIN end handler).
    bool FinishBuild();
    // A build nested in a skin without a SKIN root of its own (a collection item): the model
    // factory's MODEL start with attributes and the pre-compilation flag; FinishBuild ends it.
    bool BeginEmbeddedBuild(const Containers::IConstNamedAttributes& attributes, bool precompilation);
    // Set: FinishBuild leaves automatic layout of the base state's cell as it is (off while the
    // items of a collection are built).
    void SetLeaveAutoLayoutOff(bool leave) { m_leaveAutoLayoutOff = leave; }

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
    // The drag source and drop target of a widget, their exposures and connect commands
    // (CSkinUIElementsHandlerDragDrop.cpp).
    bool ApplyDragDropAttributes(GUI::IWidgetBase& widget, const Containers::IConstNamedAttributes& attributes,
                                 Graphics::I2DGraphics* dragImage);
    // A new cursor the caller deletes, or null (unknown names and unreadable files are warnings).
    [[nodiscard]] GUI::ICursor* CreateCursorFromAttribute(const Containers::IConstNamedAttributes& attributes);
    // The blend mode code of a name; 2 (src_over) for an unknown one.
    [[nodiscard]] static int ParseBlendMode(const char* name);
    // The image named by the name parts (e.g. {"image", "_top"}) and its mouse mask; each new
    // (the caller owns it) or null.
    // The display mask of an image ("" for none): the "<name>_mask" attribute, else the image
    // file with "_mask" inserted when it exists; only looked for when "ignore_mask_file" is
    // "false"/"0" or the image is neither ".png" nor ".svg".
    [[nodiscard]] const std::string& FindDisplayMaskFile(const Containers::IConstNamedAttributes& attributes,
                                                         CNameParts nameParts, const std::string& imagePath);
    // What an element chooses for its pictures' masks and their scale, which the resources made of
    // a picture depend on besides the picture's files; the same for all pictures of one element
    // (its states or parts), so an element with several reads them once.
    struct SPictureChoices {
        enum : std::uint8_t {
            kIgnoreMasks = 1,
            kIgnoreDisplayMask = 2,
            kKeepDisplayMask = 4,
            kIgnoreMouseMask = 8,
            kOpaqueMouseMask = 16,
        };
        double scale = 1.0;
        std::uint8_t flags = 0;
        bool operator==(const SPictureChoices&) const = default;
    };
    // The choices of the element being handled (its scale is the element's pixel scale factor).
    [[nodiscard]] SPictureChoices ReadPictureChoices(const Containers::IConstNamedAttributes& attributes) const;
    // While pictures are shared, elements of one picture (the same texts, mask choices and scale)
    // get copies of the resources made for the first of them.
    void LoadImageAndMasks(const Containers::IConstNamedAttributes& attributes, CNameParts nameParts,
                           Graphics::ISharedImageResource*& image, Graphics::ISharedImageResource*& mouseMask);
    // The same with the element's choices read already.
    void LoadImageAndMasks(const Containers::IConstNamedAttributes& attributes, CNameParts nameParts, SPictureChoices choices,
                           Graphics::ISharedImageResource*& image, Graphics::ISharedImageResource*& mouseMask);
    // While on (a build pass), elements of one picture share what its first element made; off drops
    // what was kept, which holds its pictures in the resource manager's caches, and the room of its
    // copies, which the widgets' copies keep as long as they need it.
    void SharePictures(bool share)
    {
        m_sharePictures = share;
        if (!share) {
            m_sharedPictures.clear();
            m_pictureCopies.Close();
        }
    }

    // Parameter control attributes (CSkinUIElementsHandlerParamControls.cpp); prefix goes before
    // every attribute and property name of the group.
    void ConnectParamControl(DataModel::Controls::CParamControl& control, const Containers::IConstNamedAttributes& attributes,
                             const char* prefix);
    void ConnectParamViewer(DataModel::Controls::CParamViewer& viewer, const Containers::IConstNamedAttributes& attributes,
                            const char* prefix);
    void ApplyParamViewerSettings(DataModel::Controls::IParamViewerConfig& config,
                                  const Containers::IConstNamedAttributes& attributes, const char* prefix);
    bool ApplyParamPositionAttributes(DataModel::Controls::IParamViewerConfig& config,
                                      const Containers::IConstNamedAttributes& attributes, const char* prefix);
    bool ApplyParamControlAttributes(DataModel::Controls::CParamControl& control,
                                     const Containers::IConstNamedAttributes& attributes, const char* prefix);
    bool ExposeControlValueAndCapturing(DataModel::Controls::CParamControl& control,
                                        const Containers::IConstNamedAttributes& attributes, const char* prefix);
    bool ApplyParamMeterAttributes(DataModel::Controls::CParamViewer& viewer,
                                   const Containers::IConstNamedAttributes& attributes);
    bool ExposePushedState(DataModel::GUIWidgets::CPushableWidgetState& state,
                           const Containers::IConstNamedAttributes& attributes);
    // "default_keys_enabled" and its exposure.
    bool ApplyDefaultKeysEnabled(Core::IEnable& keyboard, const Containers::IConstNamedAttributes& attributes);
    // "pixel_range" when not -1, scaled.
    void ApplyPixelRange(DataModel::GUIWidgets::CParamKnobWidgetBase& widget,
                         const Containers::IConstNamedAttributes& attributes);
    // "reset_modifier_key", "reverse_mouse_wheel", "mouse_wheel_end_capture_delay_ms", "orientation".
    void ApplyKnobGestureAttributes(DataModel::GUIWidgets::CParamKnobWidgetBase& widget,
                                    const Containers::IConstNamedAttributes& attributes);
    // 3 (Control) for exactly "ctrl", else 0 (Option).
    [[nodiscard]] static int ReadResetModifier(const Containers::IConstNamedAttributes& attributes);
    // Skin pixels × the element's pixel scale factor, rounded half away from zero.
    [[nodiscard]] double ScalePixels(double pixels) const;
    bool LoadPushableStateImages(DataModel::GUIWidgets::CPushableImageWidgetGraphics& drawer,
                                 const Containers::IConstNamedAttributes& attributes);

    // Text attribute groups (CSkinUIElementsHandlerText.cpp): the drawer's font, colours, case,
    // fitting and placement with the font and colour exposures; the native field's colours,
    // border, alignment, font and write mode, then its native attributes and placement.
    bool ApplyTextAttributes(Graphics::CTextDrawer& drawer, const Containers::IConstNamedAttributes& attributes);
    bool ApplyEditBoxAttributes(GUI::Widgets::CTextEditBoxBase& box, const Containers::IConstNamedAttributes& attributes);
    // The backing scale text is measured at.
    [[nodiscard]] double GetDeviceScale() const;
    // ApplyTextDrawerSize, then AttachLightWidget (not stretchable, the given dimensions).
    bool AttachTextWidget(GUI::ILightWidget* widget, Graphics::CTextDrawer& drawer,
                          const Containers::IConstNamedAttributes& attributes, bool mouseSensitive);
    // "text_color_disabled", "_hover", "_focus", "_pushed" over the inherited text colour.
    void ApplyTextStateColors(DataModel::GUIWidgets::CTextControlGraphics& graphics,
                              const Containers::IConstNamedAttributes& attributes);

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
    void ApplyFontAttributes(STextStyle& entry, const SFontAttributeTexts& texts);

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
    // The element's pixel scale factor, where one of 0 or below (or not a number) counts as 1, so
    // that no scaling freezes, reverses or collapses what it sizes (line widths, margins, pixel ranges).
    [[nodiscard]] double GetPositivePixelScale() const;
    // Skin pixels × the positive pixel scale, rounded half away from zero and kept within int.
    [[nodiscard]] int ScaleElementPixels(double pixels) const;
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
    // The 3D stack (VIEW_3D and the 3D objects) and the object the next one goes before. A null
    // entry marks a start that built nothing: the parent is the last object below it.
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

    // The widget side of COLLECTION and FOREACH (CSkinUIElementsHandlerCollections.cpp).
    bool OnCollectionStart(const Containers::IConstNamedAttributes& attributes);
    bool OnCollectionEnd();
    bool OnForEachStart(const Containers::IConstNamedAttributes& attributes);
    bool OnForEachEnd();
    // The layout state where the element being handled stands: what a nested build (a collection's
    // items, a sub-skin) starts from, so that it adds its widgets where the handler's next element
    // would add its own.
    [[nodiscard]] CHandlerState SnapshotCurrentState() const;

    // Widget containers (CSkinUIElementsHandlerElements.cpp).
    bool OnWidgetStart(const Containers::IConstNamedAttributes& attributes);
    // Custom widget types by element name, registered with every pass (CustomWidgetElements.cpp).
    // False for a null factory or an empty or taken name; an owned factory is then destroyed.
    bool AddCustomWidgetType(const char* name, const ICustomWidgetFactory* factory, bool owned);
    // Every custom widget type's name and its factory's type, one a line, in registration order.
    [[nodiscard]] std::string DescribeCustomWidgetTypes() const;
    // The custom widget types of source as well (their factories shared), after this handler's own.
    void ShareCustomWidgetTypes(const CSkinUIElementsHandler& source);
    // Whether a pre-parse pass since the last ForgetSubSkinPreParses pre-parsed a sub-skin (whose
    // documents its own parser read).
    [[nodiscard]] bool HasPreParsedSubSkins() const { return m_preParsedSubSkins; }
    void ForgetSubSkinPreParses() { m_preParsedSubSkins = false; }
    // VSML_WIDGET, the sub-skin element (CSkinUIElementsHandlerSubSkins.cpp).
    bool OnSubSkinStart(const Containers::IConstNamedAttributes& attributes);
    bool PreParseSubSkin(const Containers::IConstNamedAttributes& attributes);
    bool OnImageGroupBoxStart(const Containers::IConstNamedAttributes& attributes);
    // Pictures (CSkinUIElementsHandlerPictures.cpp): IMAGE, and svg with its recorded content.
    bool OnImageStart(const Containers::IConstNamedAttributes& attributes);
    bool OnSvgStart(const Containers::IConstNamedAttributes& attributes);
    bool OnSvgEnd();
    // Menus (CSkinUIElementsHandlerMenus.cpp): POPUP_MENU, MENU_ITEM, MENU_SEPARATOR.
    bool OnPopupMenuStart(const Containers::IConstNamedAttributes& attributes);
    bool OnPopupMenuEnd();
    bool OnMenuItemStart(const Containers::IConstNamedAttributes& attributes);
    bool OnMenuItemEnd();
    bool OnMenuSeparatorStart(const Containers::IConstNamedAttributes& attributes);
    // FILE_SELECT_MENU: its end queues the first fill after its nested items, then ends as MENU_ITEM.
    bool OnFileSelectMenuStart(const Containers::IConstNamedAttributes& attributes);
    bool OnFileSelectMenuEnd();
    // Queues, on the top open list, the creation of object under the current container frame's
    // light widget, else its native widget, else its window (nothing while only the model is built).
    void AddOpenWindowCommand(GUI::IChildCreate* object);
    // Windows (CSkinUIElementsHandlerWindows.cpp).
    bool OnWindowStart(const Containers::IConstNamedAttributes& attributes);
    // VSML_WINDOW: a WINDOW whose text style starts from the system style and whose content is a
    // sub-skin; its end is WINDOW's.
    bool OnVsmlWindowStart(const Containers::IConstNamedAttributes& attributes);
    bool PreParseVsmlWindow(const Containers::IConstNamedAttributes& attributes);
    bool OnWindowEnd();
    void ApplyWindowStyle(GUI::CGenericWindow& window, const Containers::IConstNamedAttributes& attributes);
    bool BeginWindow(GUI::CGenericWindow* window, const Containers::IConstNamedAttributes& attributes);
    bool CreateWindowController(GUI::CGenericWindow* window, const Containers::IConstNamedAttributes& attributes);
    // The content's attributes: "<id>.content", without the window's own display, visibility,
    // opacity and position, mouse-sensitive, and (window) neither buffered nor anti-flicker unless said.
    static void MakeWindowContentAttributes(Containers::CNamedAttributes& copy,
                                            const Containers::IConstNamedAttributes& attributes, bool window);
    // Action buttons and system controls (CSkinUIElementsHandlerActions.cpp).
    bool OnImageActionButtonStart(const Containers::IConstNamedAttributes& attributes);
    bool OnInvisibleActionButtonStart(const Containers::IConstNamedAttributes& attributes);
    bool OnSystemActionButtonStart(const Containers::IConstNamedAttributes& attributes);
    bool OnSystemParamCheckBoxStart(const Containers::IConstNamedAttributes& attributes);
    bool OnSystemParamDropDownListStart(const Containers::IConstNamedAttributes& attributes);
    // Queues the connection of control to the action the attribute names ("action_id" reads
    // prefix + "action" when present, else prefix + "action_id") and registers its disconnect.
    void ConnectActionAttribute(const char* attributeName, DataModel::Controls::CActionControl& control,
                                const Containers::IConstNamedAttributes& attributes, const char* prefix);
    // Text elements (CSkinUIElementsHandlerText.cpp, CSkinUIElementsHandlerParamText.cpp).
    bool OnTextStart(const Containers::IConstNamedAttributes& attributes);
    bool OnTextFieldStart(const Containers::IConstNamedAttributes& attributes);
    bool OnTextEditBoxStart(const Containers::IConstNamedAttributes& attributes);
    bool OnParamTextStart(const Containers::IConstNamedAttributes& attributes);
    bool OnParamTextEditBoxStart(const Containers::IConstNamedAttributes& attributes);
    bool OnParamTextControlStart(const Containers::IConstNamedAttributes& attributes);
    // Tooltips of the enclosing widget (CSkinUIElementsHandlerTooltips.cpp); their ends do nothing.
    bool OnParamTooltipStart(const Containers::IConstNamedAttributes& attributes);
    bool OnTooltipStart(const Containers::IConstNamedAttributes& attributes);
    bool OnTooltipEnd() { return true; }
    // Adds text (taken) to the top frame's tooltip, or makes a tooltip of its own and queues its opening.
    void AttachTooltip(Core::TIConstValue<const char*>* text, const Containers::IConstNamedAttributes& attributes);
    // Parameter buttons and toggle switches (CSkinUIElementsHandlerButtons.cpp).
    bool OnImageParamButtonStart(const Containers::IConstNamedAttributes& attributes);
    bool OnInvisibleParamButtonStart(const Containers::IConstNamedAttributes& attributes);
    bool OnImageParamToggleSwitchStart(const Containers::IConstNamedAttributes& attributes);
    bool OnInvisibleParamToggleSwitchStart(const Containers::IConstNamedAttributes& attributes);
    // Menu buttons (CSkinUIElementsHandlerMenuButtons.cpp).
    bool OnImageParamMenuButtonStart(const Containers::IConstNamedAttributes& attributes);
    bool OnInvisibleParamMenuButtonStart(const Containers::IConstNamedAttributes& attributes);
    // Steps 2 to 7 of both menu buttons.
    template <class Button>
    bool ApplyMenuButtonAttributes(Button& button, const Containers::IConstNamedAttributes& attributes);
    // "<id>.loop": the button's loop flag.
    bool ExposeButtonLoop(DataModel::GUIWidgets::CButtonUserControl& control,
                          const Containers::IConstNamedAttributes& attributes);
    // Knobs, sliders and meters (CSkinUIElementsHandlerKnobs.cpp).
    bool OnImageParamKnobStart(const Containers::IConstNamedAttributes& attributes);
    bool OnInvisibleParamKnobStart(const Containers::IConstNamedAttributes& attributes);
    bool OnImageParamSliderStart(const Containers::IConstNamedAttributes& attributes);
    bool OnInvisibleParamSliderStart(const Containers::IConstNamedAttributes& attributes);
    bool OnImageParamMeterStart(const Containers::IConstNamedAttributes& attributes);
    bool OnImageParamLinearMeterStart(const Containers::IConstNamedAttributes& attributes);
    // The track, selected-track and thumb images (four states for a slider, two for a meter) and the sizes.
    void LoadLinearImages(DataModel::GUIWidgets::CParamLinearMeterGraphicsBase& graphics,
                          const Containers::IConstNamedAttributes& attributes, bool slider);
    // Pads, joystick, mouse coordinates and zoom selector (CSkinUIElementsHandlerPads.cpp).
    bool OnXYZParamScratchPadStart(const Containers::IConstNamedAttributes& attributes);
    bool OnXYZImageParamJoystickStart(const Containers::IConstNamedAttributes& attributes);
    bool OnXYZParamClickPadStart(const Containers::IConstNamedAttributes& attributes);
    bool OnXYParamPadStart(const Containers::IConstNamedAttributes& attributes);
    bool OnXYZoomSelectPadStart(const Containers::IConstNamedAttributes& attributes);
    // Connects the x, y and z axes whose param id is present; with switches, also their
    // "<prefix>enabled" and disables the others. Without z the pad opens no fine-edit dialog.
    bool ConnectPadAxes(DataModel::GUIWidgets::CParamPadWidgetBase& pad, const Containers::IConstNamedAttributes& attributes,
                        bool switches);
    // The gesture and keys attributes, the warning when no axis is connected, the axis groups.
    bool ApplyPadAttributes(DataModel::GUIWidgets::CParamPadWidgetBase& pad, const Containers::IConstNamedAttributes& attributes);
    // "x_pixel_range", "y_pixel_range", "z_pixel_range" and their exposures.
    bool ApplyScratchPadPixelRanges(DataModel::GUIWidgets::CParamPadWidgetBase& pad,
                                    const Containers::IConstNamedAttributes& attributes);
    // Logs "<element>, not connected to any parameter (<axes>)" when no prefix has a param id.
    void WarnPadNotConnected(const Containers::IConstNamedAttributes& attributes, const char* const* prefixes, std::size_t count,
                             const char* axes);
    // The script canvas (CSkinUIElementsHandlerCanvas.cpp); its end is DefaultEndElement.
    bool OnCanvasStart(const Containers::IConstNamedAttributes& attributes);
    // The 3D viewer and its objects (CSkinUIElementsHandler3D.cpp).
    bool OnView3DStart(const Containers::IConstNamedAttributes& attributes);
    bool OnView3DEnd();
    bool OnXYCurves3DStart(const Containers::IConstNamedAttributes& attributes);
    bool OnColorSurface3DStart(const Containers::IConstNamedAttributes& attributes);
    bool OnGrid3DStart(const Containers::IConstNamedAttributes& attributes);
    bool OnGLObject3DStart(const Containers::IConstNamedAttributes& attributes);
    // The end of the four object elements: pops the object its start pushed (the 3D insertion
    // value becomes that object); after a start that built nothing it changes nothing.
    bool On3DObjectEnd();
    // What an element that built no widget pushes so that its default end pops nothing of the
    // enclosing element: a copy of the top frames and of the top layout-cell entry.
    void PushEmptyElementEntries();
    // Graph elements (CSkinUIElementsHandlerGraphs.cpp, CSkinUIElementsHandlerCurves.cpp).
    bool OnRulerStart(const Containers::IConstNamedAttributes& attributes);
    bool OnColorScaleStart(const Containers::IConstNamedAttributes& attributes);
    bool OnGridStart(const Containers::IConstNamedAttributes& attributes);
    bool OnCurveGraphStart(const Containers::IConstNamedAttributes& attributes);
    bool OnXYCurvesGraphStart(const Containers::IConstNamedAttributes& attributes);
    bool OnCurveGridStart(const Containers::IConstNamedAttributes& attributes);
    bool OnCurveXScaleStart(const Containers::IConstNamedAttributes& attributes);
    bool OnCurveYScaleStart(const Containers::IConstNamedAttributes& attributes);
    bool OnCurveOverTimeColorMapStart(const Containers::IConstNamedAttributes& attributes);
    bool OnSurfaceColorMapStart(const Containers::IConstNamedAttributes& attributes);
    // Queues the connection that makes config follow the description of the parameter named by
    // "<prefix>param_info_id" (nothing connects without the attribute) and registers its disconnect
    // (the graph elements and GRID_3D).
    void ConnectParamInfoSource(DataModel::Controls::CParamViewerConfig& config,
                                const Containers::IConstNamedAttributes& attributes, const char* prefix);
    // "<prefix>curve_id" and the axis groups "<prefix>x_" and "<prefix>y_" of a curve viewer.
    bool ConnectCurveAxes(DataModel::Controls::CCurveViewer& viewer, const Containers::IConstNamedAttributes& attributes,
                          const char* prefix);
    // CURVE_XSCALE and CURVE_YSCALE after their prologue.
    template <class Ruler>
    bool BuildCurveRuler(Ruler* ruler, const Containers::IConstNamedAttributes& attributes, bool vertical);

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
    bool ExposeWindowProperties(CWindowController& controller, GUI::CWindowBase& window,
                                const Containers::IConstNamedAttributes& attributes);
    // Steps of the 3D elements: the parent rule with its message; adding and pushing an object
    // (none pushes the marker of a start that built nothing); the shared object attributes.
    [[nodiscard]] GUI::OpenGL::I3DObject* Find3DParent();
    void Add3DObject(GUI::OpenGL::I3DObject* parent, GUI::OpenGL::I3DObject* object);
    bool Apply3DObjectAttributes(GUI::OpenGL::C3DObjectBase& object, const Containers::IConstNamedAttributes& attributes);
    bool ExposeView3DProperties(GUI::OpenGL::CGUI3DObjectViewer& viewer, const Containers::IConstNamedAttributes& attributes);
    // Steps of the menu elements.
    CPopupMenuWidget* CreatePopupMenuWidget(const Containers::IConstNamedAttributes& attributes);
    void ExposeItemSelected(GUI::IMenu& menu, const Containers::IConstNamedAttributes& attributes);
    bool StartMenuItem(const Containers::IConstNamedAttributes& attributes, bool separator);
    // The menu a file-select menu fills: a sub-menu inside a menu, else a popup menu of its own.
    GUI::IMenu* BeginFileSelectMenuTarget(const Containers::IConstNamedAttributes& attributes);
    void ExposeFileSelectMenu(CDirectoryMenuBuilder& builder, GUI::IMenu& menu,
                              const Containers::IConstNamedAttributes& attributes);
    // The two light action buttons.
    template <class Button>
    bool BuildActionButton(Button* button, const Containers::IConstNamedAttributes& attributes, bool invisible);
    // Takes command; queues it when wanted (else destroys it) with the disconnect of disconnect.
    void QueueConnect(Core::TIReturnCommand<bool>* command, bool wanted, Core::IDisconnect* disconnect);
    [[nodiscard]] const IConstAppObjectsDictionary& GetObjectsDictionary() const;
    void RegisterBuiltInActions();
    // Steps of BeginElementStyle.
    bool ReadElementScaling(const Containers::IConstNamedAttributes& attributes);
    void SetPixelScaleDefine();
    void PushTextStyle(const Containers::IConstNamedAttributes& attributes, bool systemStyle);
    // A style of the element's own over the enclosing one: the system font, the scaling, the font
    // attributes.
    void PushOwnTextStyle(const SFontAttributeTexts& font, bool systemStyle);
    void ApplyFrameUpdate(const SFrame& container, const SFrame& insertion);
    // Steps of ApplyCommonWidgetAttributes.
    void ApplyFlagAttributes(GUI::IWidgetBase& widget, const Containers::IConstNamedAttributes& attributes,
                             bool mouseSensitiveByDefault);
    bool ApplyOpacityAttribute(GUI::IWidgetBase& widget, const Containers::IConstNamedAttributes& attributes);
    bool ExposeInputProperties(GUI::IWidgetBase& widget, const Containers::IConstNamedAttributes& attributes);
    // Steps of LoadImageAndMasks.
    // The picture file a skin names, confined like every file it names (its own folder and the
    // skins folders it may share, links resolved, regular files only): the path, or "" with the
    // refusal logged. Each path is looked at once per load (skins name the same few files often);
    // the answer stays valid until the load ends, as the mask searches' answers do.
    [[nodiscard]] const std::string& ConfinePicture(const std::string& path);
    void LogPictureRefusal(const std::string& path);
    const std::string& FindDisplayMaskFile(SPictureChoices choices, CSkinImageFileFinder::CPicture& picture,
                                           const std::string& imagePath);
    const std::string& FindMouseMaskFile(SPictureChoices choices, CSkinImageFileFinder::CPicture& picture);
    void MakeImageAndMasks(CSkinImageFileFinder::CPicture& picture, SPictureChoices choices,
                           Graphics::ISharedImageResource*& image, Graphics::ISharedImageResource*& mouseMask);
    // The resources kept for a picture, and keeping copies of new ones (unless the picture's answers
    // are not kept or the table is full).
    struct SSharedPicture {
        std::unique_ptr<Graphics::ISharedImageResource> image;
        std::unique_ptr<Graphics::ISharedImageResource> mouseMask;
    };
    struct SSharedPictureKey {
        const void* picture;
        SPictureChoices choices;
        bool operator==(const SSharedPictureKey&) const = default;
    };
    struct SSharedPictureHash {
        std::size_t operator()(const SSharedPictureKey& key) const;
    };
    [[nodiscard]] const SSharedPicture* FindSharedPicture(const CSkinImageFileFinder::CPicture& picture,
                                                          SPictureChoices choices) const;
    void KeepSharedPicture(const CSkinImageFileFinder::CPicture& picture, SPictureChoices choices,
                           const Graphics::ISharedImageResource& image, const Graphics::ISharedImageResource* mouseMask);
    // The skin is outside input: past this many kept pictures the rest are made for each element.
    static constexpr std::size_t kMaxSharedPictures = 16384;

    bool m_rootHost = false;
    double m_elementScaling = 1.0;
    // The last pixel scale factor written as the define and its text (most elements repeat it).
    double m_pixelScaleDefineFactor = std::numeric_limits<double>::quiet_NaN();
    char m_pixelScaleDefineText[32] = {};
    CSkinParser* m_parser;
    // ConfinePicture's answers in this load, by the path the skin named, and how many refusals it
    // logged (a picture whose making logged one is made again for each element, to log it again).
    std::unordered_map<std::string, std::string> m_confinedPictures;
    std::size_t m_pictureRefusals = 0;
    bool m_sharePictures = false;
    std::unordered_map<SSharedPictureKey, SSharedPicture, SSharedPictureHash> m_sharedPictures;
    // Where the copies of kept pictures are placed, a few to a heap block.
    Graphics::CImageCopyRoom m_pictureCopies;
    const std::string m_noPicture;
    // The image and mask files' search in this load.
    CSkinImageFileFinder m_imageFiles;
    // An open element's layout cell, and the cell as a group once a child asked for it (the cast
    // across the cells' interfaces walks their hierarchy, and a group has many children).
    struct SOpenLayoutCell {
        Layout::ILayoutCell* cell = nullptr;
        Layout::IGroupLayoutCell* group = nullptr;
        bool groupKnown = false;
    };
    [[nodiscard]] Layout::IGroupLayoutCell* CurrentLayoutGroup();
    std::vector<SOpenLayoutCell> m_layoutCells;
    std::vector<Layout::CTableLayoutCell*> m_tables;
    std::vector<GUI::OpenGL::I3DObject*> m_3DObjects;
    GUI::OpenGL::I3DObject* m_3DInsertion = nullptr;
    std::vector<SFrame> m_containerFrames;
    std::vector<SFrame> m_insertionFrames;
    // The styles of the open elements that set one of their own; the others (most elements: no
    // font attribute, no scaling) inherit the enclosing one and push no copy of its font. One flag
    // per open element says whether it pushed a style.
    std::vector<STextStyle> m_textStyles;
    std::vector<bool> m_ownTextStyles;
    std::vector<double> m_fontEscapements;
    std::vector<Core::CColor> m_textColors;
    GUI::IMenu* m_popupMenu = nullptr;
    // The open menu items (the parent of the next one), whether each MENU_ITEM start pushed one,
    // and the POPUP_MENU starts refused inside another.
    std::vector<CMenuItemConnect*> m_menuItems;
    std::vector<bool> m_menuItemStarted;
    int m_refusedPopupMenus = 0;
    // The first fill of each open FILE_SELECT_MENU, queued at its end.
    std::vector<std::unique_ptr<Core::TIReturnCommand<bool>>> m_fileSelectFills;
    // The attributes of the open svg element, kept while its content is recorded.
    std::unique_ptr<Containers::CNamedAttributes> m_svgAttributes;
    std::vector<GUI::IMenu*> m_menus;
    std::vector<ISkinWidgetOpenList*> m_windows;
    Core::IMessageLog* m_log;
    GUI::IResourcesManager* m_resources;
    std::unique_ptr<CSkinModelFactory> m_modelFactory;
    ISkinUI* m_skinData;
    ISkinUI* m_enclosingSkinData;
    bool m_showWhenBuilt = true;
    bool m_leaveAutoLayoutOff = false;
    CHandlerState m_baseState{CHandlerState::SPendingFont{}};
    // The base state's text style, as the text-style stack's fall-back.
    STextStyle m_baseTextStyle;
    GUI::IWidget* m_hostingWidget = nullptr;
    std::vector<std::unique_ptr<Core::TIReturnCommand<bool>>> m_postOpenCommands;
    std::vector<Layout::ILayoutCell*> m_topLevelCells;
    struct CCustomWidgetParser {
        std::string name;
        std::shared_ptr<const ICustomWidgetFactory> factory;
    };
    std::vector<CCustomWidgetParser> m_customWidgetTypes;
    bool m_preParsedSubSkins = false;
    void RegisterCustomWidgetTypes(bool preParse);

    friend class CSkinUIFactory;
};

} // namespace Vesk::AppEngine
