// The widget element tables of both passes, in registration order. The model factory's tables
// are registered before these, so the rows here win where a name is in both ("COLLECTION",
// "FOREACH").

#include "framework/appengine/ui/CSkinUIElementsHandler.h"

namespace Vesk::AppEngine {

using H = CSkinUIElementsHandler;

// Rows for the pass that builds the widgets: an element's name, the handler for its start and the
// one for its end. Handlers are pointers to members of this class, so a row only names what to
// call and the handler object is supplied at the call. Each name stands once in this list. An
// element added here gets no row in the pre-parse list by that; the two are kept by hand, and
// COLUMN, TABLE, COLLECTION, FOREACH and POPUP_MENU, for example, have rows only here.
const std::vector<H::SUIElementRow>& CSkinUIElementsHandler::GetBuildElementRows()
{
    // Made on the first call and kept until the program ends. End handlers are often shared, so a
    // change to one reaches several elements: OnGroupCellEnd closes COLUMN, ROW, CELL and
    // LAYER_STACK, OnWindowEnd both WINDOW and VSML_WINDOW, OnTooltipEnd both tooltips. An element
    // whose start opens something of its own, such as TABLE or POPUP_MENU, names an end handler to
    // match. Most others give DefaultEndElement, while LOAD_FONT and MENU_SEPARATOR give none at
    // all, so a caller must allow for a null end handler.
    static const std::vector<SUIElementRow> rows = {
        {"LOAD_FONT", &H::OnLoadFontStart, nullptr},
        {"COLUMN", &H::OnColumnStart, &H::OnGroupCellEnd},
        {"ROW", &H::OnRowStart, &H::OnGroupCellEnd},
        {"CELL", &H::OnCellStart, &H::OnGroupCellEnd},
        {"LAYER_STACK", &H::OnLayerStackStart, &H::OnGroupCellEnd},
        {"TABLE", &H::OnTableStart, &H::OnTableEnd},
        {"TABLE_ROW", &H::OnTableRowStart, &H::OnTableRowEnd},
        {"IMAGE_GROUP_BOX", &H::OnImageGroupBoxStart, &H::DefaultEndElement},
        {"WIDGET", &H::OnWidgetStart, &H::DefaultEndElement},
        {"VSML_WINDOW", &H::OnVsmlWindowStart, &H::OnWindowEnd},
        {"VSML_WIDGET", &H::OnSubSkinStart, &H::DefaultEndElement},
        {"COLLECTION", &H::OnCollectionStart, &H::OnCollectionEnd},
        {"FOREACH", &H::OnForEachStart, &H::OnForEachEnd},
        {"svg", &H::OnSvgStart, &H::OnSvgEnd},
        {"IMAGE", &H::OnImageStart, &H::DefaultEndElement},
        {"TEXT", &H::OnTextStart, &H::DefaultEndElement},
        {"TEXT_FIELD", &H::OnTextFieldStart, &H::DefaultEndElement},
        {"TEXT_EDIT_BOX", &H::OnTextEditBoxStart, &H::DefaultEndElement},
        {"IMAGE_PARAM_BUTTON", &H::OnImageParamButtonStart, &H::DefaultEndElement},
        {"IMAGE_PARAM_TOGGLE_SWITCH", &H::OnImageParamToggleSwitchStart, &H::DefaultEndElement},
        {"INVISIBLE_PARAM_TOGGLE_SWITCH", &H::OnInvisibleParamToggleSwitchStart, &H::DefaultEndElement},
        {"IMAGE_PARAM_SLIDER", &H::OnImageParamSliderStart, &H::DefaultEndElement},
        {"INVISIBLE_PARAM_SLIDER", &H::OnInvisibleParamSliderStart, &H::DefaultEndElement},
        {"IMAGE_PARAM_METER", &H::OnImageParamMeterStart, &H::DefaultEndElement},
        {"IMAGE_PARAM_LINEAR_METER", &H::OnImageParamLinearMeterStart, &H::DefaultEndElement},
        {"IMAGE_PARAM_KNOB", &H::OnImageParamKnobStart, &H::DefaultEndElement},
        {"INVISIBLE_PARAM_KNOB", &H::OnInvisibleParamKnobStart, &H::DefaultEndElement},
        {"IMAGE_ACTION_BUTTON", &H::OnImageActionButtonStart, &H::DefaultEndElement},
        {"INVISIBLE_ACTION_BUTTON", &H::OnInvisibleActionButtonStart, &H::DefaultEndElement},
        {"SYSTEM_PARAM_CHECKBOX", &H::OnSystemParamCheckBoxStart, &H::DefaultEndElement},
        {"SYSTEM_PARAM_DROPDOWN_LIST", &H::OnSystemParamDropDownListStart, &H::DefaultEndElement},
        {"SYSTEM_ACTION_BUTTON", &H::OnSystemActionButtonStart, &H::DefaultEndElement},
        {"POPUP_MENU", &H::OnPopupMenuStart, &H::OnPopupMenuEnd},
        {"MENU_ITEM", &H::OnMenuItemStart, &H::OnMenuItemEnd},
        {"MENU_SEPARATOR", &H::OnMenuSeparatorStart, nullptr},
        {"FILE_SELECT_MENU", &H::OnFileSelectMenuStart, &H::OnFileSelectMenuEnd},
        {"WINDOW", &H::OnWindowStart, &H::OnWindowEnd},
        {"IMAGE_PARAM_MENU_BUTTON", &H::OnImageParamMenuButtonStart, &H::DefaultEndElement},
        {"INVISIBLE_PARAM_MENU_BUTTON", &H::OnInvisibleParamMenuButtonStart, &H::DefaultEndElement},
        {"PARAM_TEXT", &H::OnParamTextStart, &H::DefaultEndElement},
        {"PARAM_TEXT_EDIT_BOX", &H::OnParamTextEditBoxStart, &H::DefaultEndElement},
        {"INVISIBLE_PARAM_BUTTON", &H::OnInvisibleParamButtonStart, &H::DefaultEndElement},
        {"PARAM_TEXT_CONTROL", &H::OnParamTextControlStart, &H::DefaultEndElement},
        {"PARAM_TOOLTIP", &H::OnParamTooltipStart, &H::OnTooltipEnd},
        {"TOOLTIP", &H::OnTooltipStart, &H::OnTooltipEnd},
        // The other widget elements join here, in the order of the element table, as their groups land.
    };
    return rows;
}

// Rows for the pass that runs over the elements before the build. No row has an end handler, so
// the work for an element is done from its start alone. The handler is chosen by the kind of
// reference an element makes and not by how it looks: TEXT goes to PreParseStringId but PARAM_TEXT
// to PreParseParamId, and the three action buttons share PreParseAction although one of them is a
// system control. IMAGE_PARAM_KNOB is thus met by PreParseParamId here and by
// OnImageParamKnobStart in the build.
const std::vector<H::SUIElementRow>& CSkinUIElementsHandler::GetPreParseElementRows()
{
    // Sixteen rows share PreParseParamId, so a change to it reaches buttons, sliders, meters,
    // knobs, texts, a tooltip and system controls alike. The two menu buttons are parameter
    // widgets too but have PreParseMenuButton, and WINDOW and VSML_WINDOW, which end alike in the
    // build, part ways here. Flat and 3D elements that refer to the same kind of data share a
    // handler: GRID with GRID_3D, XY_CURVES_GRAPH with XY_CURVES_3D, and SURFACE_COLORMAP_2DPLOT
    // with COLOR_SURFACE_3D.
    static const std::vector<SUIElementRow> rows = {
        {"IMAGE_GROUP_BOX", &H::PreParseCommon, nullptr},
        {"WINDOW", &H::PreParseCommon, nullptr},
        {"WIDGET", &H::PreParseCommon, nullptr},
        {"CANVAS", &H::PreParseCanvas, nullptr},
        {"svg", &H::PreParseCommon, nullptr},
        {"TEXT", &H::PreParseStringId, nullptr},
        {"TEXT_FIELD", &H::PreParseStringId, nullptr},
        {"TEXT_EDIT_BOX", &H::PreParseStringId, nullptr},
        {"IMAGE", &H::PreParseCommon, nullptr},
        {"IMAGE_PARAM_BUTTON", &H::PreParseParamId, nullptr},
        {"IMAGE_PARAM_TOGGLE_SWITCH", &H::PreParseParamId, nullptr},
        {"INVISIBLE_PARAM_TOGGLE_SWITCH", &H::PreParseParamId, nullptr},
        {"IMAGE_PARAM_SLIDER", &H::PreParseParamId, nullptr},
        {"INVISIBLE_PARAM_SLIDER", &H::PreParseParamId, nullptr},
        {"IMAGE_PARAM_METER", &H::PreParseParamId, nullptr},
        {"IMAGE_PARAM_LINEAR_METER", &H::PreParseParamId, nullptr},
        {"IMAGE_PARAM_KNOB", &H::PreParseParamId, nullptr},
        {"INVISIBLE_PARAM_KNOB", &H::PreParseParamId, nullptr},
        {"IMAGE_PARAM_MENU_BUTTON", &H::PreParseMenuButton, nullptr},
        {"INVISIBLE_PARAM_MENU_BUTTON", &H::PreParseMenuButton, nullptr},
        {"XYZ_PARAM_SCRATCH_PAD", &H::PreParseXYZPad, nullptr},
        {"XYZ_IMAGE_PARAM_JOYSTICK", &H::PreParseXYZPad, nullptr},
        {"XYZ_PARAM_CLICK_PAD", &H::PreParseXYZPad, nullptr},
        {"XY_PARAM_PAD", &H::PreParseXYZPad, nullptr},
        {"XY_ZOOM_SELECT_PAD", &H::PreParseZoomSelectPad, nullptr},
        {"PARAM_TEXT", &H::PreParseParamId, nullptr},
        {"PARAM_TEXT_EDIT_BOX", &H::PreParseParamId, nullptr},
        {"INVISIBLE_PARAM_BUTTON", &H::PreParseParamId, nullptr},
        {"PARAM_TEXT_CONTROL", &H::PreParseParamId, nullptr},
        {"PARAM_TOOLTIP", &H::PreParseParamId, nullptr},
        {"TOOLTIP", &H::PreParseStringId, nullptr},
        {"RULER", &H::PreParseParamInfoId, nullptr},
        {"COLOR_SCALE", &H::PreParseParamInfoId, nullptr},
        {"GRID", &H::PreParseXYZParamInfoId, nullptr},
        {"CURVE_GRAPH", &H::PreParseCurveId, nullptr},
        {"XY_CURVES_GRAPH", &H::PreParseXYCurveId, nullptr},
        {"CURVE_GRID", &H::PreParseCurveId, nullptr},
        {"CURVE_XSCALE", &H::PreParseCurveId, nullptr},
        {"CURVE_YSCALE", &H::PreParseCurveId, nullptr},
        {"CURVE_OVER_TIME_COLOR_MAP", &H::PreParseCurveId, nullptr},
        {"SURFACE_COLORMAP_2DPLOT", &H::PreParseSurfaceId, nullptr},
        {"IMAGE_ACTION_BUTTON", &H::PreParseAction, nullptr},
        {"INVISIBLE_ACTION_BUTTON", &H::PreParseAction, nullptr},
        {"MENU_ITEM", &H::PreParseMenuItem, nullptr},
        {"FILE_SELECT_MENU", &H::PreParseFileSelectMenu, nullptr},
        {"VIEW_3D", &H::PreParseView3D, nullptr},
        {"XY_CURVES_3D", &H::PreParseXYCurveId, nullptr},
        {"COLOR_SURFACE_3D", &H::PreParseSurfaceId, nullptr},
        {"GRID_3D", &H::PreParseXYZParamInfoId, nullptr},
        {"GL_OBJECT_3D", &H::PreParseRequires, nullptr},
        {"SYSTEM_PARAM_CHECKBOX", &H::PreParseParamId, nullptr},
        {"SYSTEM_PARAM_DROPDOWN_LIST", &H::PreParseParamId, nullptr},
        {"SYSTEM_ACTION_BUTTON", &H::PreParseAction, nullptr},
        {"VSML_WIDGET", &H::PreParseSubSkin, nullptr},
        {"VSML_WINDOW", &H::PreParseVsmlWindow, nullptr},
    };
    // As with the build rows, callers get a reference to the one constant list, which they may
    // keep but not change.
    return rows;
}

} // namespace Vesk::AppEngine
