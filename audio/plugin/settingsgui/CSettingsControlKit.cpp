/*
 * Sets up the texts and parameter controls of a settings table and keeps them until Clear. Light
 * widgets become children of the attached root, native ones are created in the attached parent;
 * ownership goes into a vector per kind, while m_controls keeps plain pointers in order of making.
 * The expected order is Attach, then the Add methods and CellOf for the layout, then
 * ShowNativeControls. Clear ends a round, and the fonts and the attached targets stay for the
 * next.
 */
#include "audio/plugin/settingsgui/CSettingsControlKit.h"

#include <algorithm>

#include "framework/graphics/CFontDescription.h"
#include "framework/graphics/Fonts.h"
#include "framework/gui/CCursor.h"
#include "framework/gui/input/CNativeWidgetEventsHandler.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CLayoutOptions.h"
#include "framework/gui/layout/CLightWidgetLayoutCell.h"
#include "framework/gui/layout/CWidgetLayoutCell.h"

namespace Vesk::Audio::Plugin {

namespace {

constexpr int kBoldWeight = 700;
constexpr int kValueFieldHeight = 14;
constexpr double kValueFieldDragRange = 100.0;

} // namespace

// One handler, built on the first call, serves every caller, so it cannot tell one widget's
// notifications from another's.
GUI::IWidgetEventsTarget& QuietEventsTarget()
{
    static GUI::CNativeWidgetEventsHandler quiet(nullptr);
    return quiet;
}

CSettingsControlKit::CSettingsControlKit()
{
    const Graphics::IFontDescription& regular = Graphics::GetDefaultFontDescription();
    m_regular = std::make_unique<Graphics::CFont>(regular);
    // One description serves two fonts: m_bold is made before the italic flag is set, m_boldItalic
    // after it.
    Graphics::CFontDescription bold(regular);
    bold.SetWeight(kBoldWeight);
    m_bold = std::make_unique<Graphics::CFont>(bold);
    bold.SetItalic(true);
    m_boldItalic = std::make_unique<Graphics::CFont>(bold);
}

CSettingsControlKit::~CSettingsControlKit()
{
    // Clear takes the light widgets off the root, so a root that still holds some must be alive
    // when the kit goes.
    Clear();
}

void CSettingsControlKit::Attach(GUI::ILightWidget& root, GUI::IWidget& nativeParent, System::ITimerProvider* timers)
{
    // Widgets made earlier do not move. Clear removes children from the root stored at that
    // moment, so clear the kit before attaching it to another one.
    m_root = &root;
    m_nativeParent = &nativeParent;
    m_timers = timers;
}

GUI::LightWidgets::COpacityTextLightWidget& CSettingsControlKit::AddText(const char* text, const Graphics::IFont& font)
{
    auto widget = std::make_unique<GUI::LightWidgets::COpacityTextLightWidget>(true, true);
    widget->GetGraphics().SetFont(font);
    widget->GetTextValue().SetValue(text);
    if (m_root != nullptr)
        m_root->AddChild(widget.get(), 0, nullptr);
    // The plain pointer is noted before the move, which leaves widget empty. The returned
    // reference survives growth of m_texts, because only the owning pointers move.
    m_controls.push_back(widget.get());
    m_texts.push_back(std::move(widget));
    return *m_texts.back();
}

Layout::ILayoutCell* CSettingsControlKit::AddHeader(const char* first, const char* second, bool secondBold,
                                                    std::vector<GUI::ILightWidget*>* made)
{
    auto* column = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kVertical);
    GUI::LightWidgets::COpacityTextLightWidget& top = AddText(first, *m_bold);
    GUI::LightWidgets::COpacityTextLightWidget& bottom = AddText(second, secondBold ? *m_bold : *m_regular);
    Layout::CLayoutOptions left;
    left.SetHAlign(0);
    (void)column->InsertChild(CellOf(top), left, 1);
    (void)column->InsertChild(CellOf(bottom), left, 1);
    // The texts are appended and the list is not emptied, so one list can collect several headers.
    if (made != nullptr) {
        made->push_back(&top);
        made->push_back(&bottom);
    }
    return column;
}

template <class T>
T& CSettingsControlKit::AddNative(std::unique_ptr<T> control, int width)
{
    // Hidden before it is created in the parent, so that it does not show before the layout has
    // placed it.
    control->Show(false);
    // Only the width is replaced: 120 asked of an 80 by 20 control gives 120 by 20, while 0 leaves
    // 80 by 20.
    if (width > 0)
        control->SetSize({width, control->GetSize().height});
    if (m_nativeParent != nullptr)
        (void)control->CreateInWidget(m_nativeParent);
    T& made = *control;
    m_controls.push_back(control.get());
    m_natives.push_back(std::move(control));
    return made;
}

DataModel::GUIWidgets::CGUISysParamCheckBox& CSettingsControlKit::AddCheckBox(DataModel::ICaptureParam& parameter,
                                                                              bool buttonStyle, const char* title, int width)
{
    auto& box = AddNative(std::make_unique<DataModel::GUIWidgets::CGUISysParamCheckBox>(&parameter, buttonStyle), width);
    box.SetText(title != nullptr ? title : "");
    return box;
}

DataModel::GUIWidgets::CGUISysParamDropDownList& CSettingsControlKit::AddDropDown(DataModel::ICaptureParam& parameter, int width)
{
    auto list = std::make_unique<DataModel::GUIWidgets::CGUISysParamDropDownList>(&parameter, true);
    // The font is set before AddNative, which reads the control's height and creates it in the
    // parent.
    list->SetFont(*m_regular);
    return AddNative(std::move(list), width);
}

DataModel::GUIWidgets::CGUISysParamTextEditBox& CSettingsControlKit::AddTextBox(DataModel::ICaptureParam& parameter, int width)
{
    auto box = std::make_unique<DataModel::GUIWidgets::CGUISysParamTextEditBox>(&parameter);
    box->GetTextControl().GetConverter().SetTemplate("{value}");
    box->SetFont(*m_regular);
    return AddNative(std::move(box), width);
}

DataModel::GUIWidgets::CGUIParamTextControl& CSettingsControlKit::AddValueField(DataModel::ICaptureParam& parameter, int minWidth)
{
    auto field = std::make_unique<DataModel::GUIWidgets::CGUIParamTextControl>(&parameter, m_timers, true, true);
    const char* unit = parameter.GetInfo().GetUnit();
    DataModel::Objects::CParamDataToText& converter = field->GetViewer().GetConverter();
    // A null or empty unit takes the shorter template, which would otherwise end in a stray space.
    converter.SetTemplate(unit != nullptr && *unit != '\0' ? "{text_value} {unit}" : "{text_value}");
    converter.GetConverter().SetValueSuffix(true);
    field->GetGraphics().GetTextDrawer().SetFont(*m_regular);
    field->SetPixelRange(kValueFieldDragRange);
    field->SetDimWhenDisabled(true);
    std::unique_ptr<GUI::ICursor> cursor(GUI::CreateSystemCursor(kVerticalResizeCursor));
    field->SetCursor(cursor.get());
    // The natural size is read with the font and template in place and automatic sizing still on.
    // With a natural width of 55, a minWidth of 40 gives 55 and one of 60 gives 60.
    const Core::C2DSize natural = field->GetSize();
    field->GetGraphics().GetTextDrawer().SetAutoSizeBoth(false);
    field->SetSize({std::max(minWidth, natural.width), kValueFieldHeight});
    if (m_root != nullptr)
        m_root->AddChild(field.get(), 0, nullptr);
    m_controls.push_back(field.get());
    m_fields.push_back(std::move(field));
    return *m_fields.back();
}

Layout::ILayoutCell* CSettingsControlKit::CellOf(GUI::IWidget& widget)
{
    return new GUI::CWidgetLayoutCell(&widget, 0, 0, 0, Layout::kVertical);
}

Layout::ILayoutCell* CSettingsControlKit::CellOf(GUI::ILightWidget& widget)
{
    return new GUI::CLightWidgetLayoutCell(&widget, 0, 0, 0, Layout::kVertical);
}

void CSettingsControlKit::ShowNativeControls()
{
    // A native control added after this call stays hidden until the next one.
    for (const std::unique_ptr<GUI::CWidget>& control : m_natives)
        control->Show(true);
}

void CSettingsControlKit::Clear()
{
    // m_natives knows its controls only as CWidget, so the casts find out what there is to
    // disconnect. A new kind of native control needs a branch here, or it is destroyed without
    // being disconnected.
    for (const std::unique_ptr<GUI::CWidget>& control : m_natives) {
        if (auto* box = dynamic_cast<DataModel::GUIWidgets::CGUISysParamCheckBox*>(control.get())) {
            box->GetControl().Disconnect();
        } else if (auto* list = dynamic_cast<DataModel::GUIWidgets::CGUISysParamDropDownList*>(control.get())) {
            // A drop-down list has two connections, its control and the text that shows the
            // choice.
            list->GetControl().Disconnect();
            list->GetTextViewer().Disconnect();
        } else if (auto* edit = dynamic_cast<DataModel::GUIWidgets::CGUISysParamTextEditBox*>(control.get())) {
            edit->GetTextControl().Disconnect();
        }
    }
    for (const std::unique_ptr<DataModel::GUIWidgets::CGUIParamTextControl>& field : m_fields)
        field->Connect(nullptr);
    m_natives.clear();
    // The root was given plain pointers, so the fields and texts leave it before the vectors free
    // them.
    for (const std::unique_ptr<DataModel::GUIWidgets::CGUIParamTextControl>& field : m_fields)
        if (m_root != nullptr)
            (void)m_root->RemoveChild(field.get());
    for (const std::unique_ptr<GUI::LightWidgets::COpacityTextLightWidget>& text : m_texts)
        if (m_root != nullptr)
            (void)m_root->RemoveChild(text.get());
    m_fields.clear();
    m_texts.clear();
    // These pointers dangle from the first clear above on, as do the references the Add methods
    // returned.
    m_controls.clear();
}

} // namespace Vesk::Audio::Plugin
