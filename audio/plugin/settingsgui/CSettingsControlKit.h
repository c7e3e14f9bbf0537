#pragma once
// What the MIDI set-up windows and the settings pages build their tables from: texts in the
// regular or bold user-interface font (light widgets of one root) and the data-model system
// controls (native widgets of one parent) bound to parameters, each with the layout cell that
// places it. The kit owns everything it makes and tears it down in one order: the controls are
// disconnected from their parameters, the native controls destroyed, the texts taken off the root.
// Natives are made hidden; ShowNativeControls shows them once the layout is done. Main thread.
#include <memory>
#include <vector>

#include "framework/appengine/widgets/CGUIParamTextControl.h"
#include "framework/appengine/widgets/CGUISysParamCheckBox.h"
#include "framework/appengine/widgets/CGUISysParamDropDownList.h"
#include "framework/appengine/widgets/CGUISysParamTextEditBox.h"
#include "framework/graphics/CFont.h"
#include "framework/gui/IWidgetEventsTarget.h"
#include "framework/gui/layout/ILayoutCell.h"
#include "framework/gui/light/COpacityTextLightWidget.h"

namespace Vesk::System {
class ITimerProvider;
}

namespace Vesk::Audio::Plugin {

class CSettingsControlKit {
public:
    // The cursor index of the up-down resize cursor over value fields.
    static constexpr int kVerticalResizeCursor = 7;

    CSettingsControlKit();
    ~CSettingsControlKit();
    CSettingsControlKit(const CSettingsControlKit&) = delete;
    CSettingsControlKit& operator=(const CSettingsControlKit&) = delete;

    // Where the next texts and controls go; timers (may be null) serve the value fields.
    void Attach(GUI::ILightWidget& root, GUI::IWidget& nativeParent, System::ITimerProvider* timers);

    [[nodiscard]] const Graphics::IFont& GetRegularFont() const { return *m_regular; }
    [[nodiscard]] const Graphics::IFont& GetBoldFont() const { return *m_bold; }
    [[nodiscard]] const Graphics::IFont& GetBoldItalicFont() const { return *m_boldItalic; }

    // A text sized to itself (half opacity while disabled).
    GUI::LightWidgets::COpacityTextLightWidget& AddText(const char* text, const Graphics::IFont& font);
    // A column of two texts: first in bold, second in bold or regular (an empty second line is
    // still a line). The texts go to made when given.
    Layout::ILayoutCell* AddHeader(const char* first, const char* second, bool secondBold,
                                   std::vector<GUI::ILightWidget*>* made = nullptr);

    // Controls bound to parameter; a width of 0 keeps the natural width.
    DataModel::GUIWidgets::CGUISysParamCheckBox& AddCheckBox(DataModel::ICaptureParam& parameter, bool buttonStyle,
                                                             const char* title, int width);
    DataModel::GUIWidgets::CGUISysParamDropDownList& AddDropDown(DataModel::ICaptureParam& parameter, int width);
    // Shows the value through the template "{value}".
    DataModel::GUIWidgets::CGUISysParamTextEditBox& AddTextBox(DataModel::ICaptureParam& parameter, int width);
    // The value in the parameter's units ("{text_value} {unit}", or "{text_value}" without a
    // unit), at least minWidth wide and 14 high, dragged over 100 points, dimmed while disabled.
    DataModel::GUIWidgets::CGUIParamTextControl& AddValueField(DataModel::ICaptureParam& parameter, int minWidth);

    // A new layout cell that places the widget (owned by whoever inserts it).
    static Layout::ILayoutCell* CellOf(GUI::IWidget& widget);
    static Layout::ILayoutCell* CellOf(GUI::ILightWidget& widget);

    void ShowNativeControls();
    // Everything made so far, in order of making.
    [[nodiscard]] const std::vector<GUI::IObject*>& GetControls() const { return m_controls; }
    // The tear-down above; the kit may be filled again afterwards.
    void Clear();

private:
    template <class T>
    T& AddNative(std::unique_ptr<T> control, int width);

    std::unique_ptr<Graphics::CFont> m_regular;
    std::unique_ptr<Graphics::CFont> m_bold;
    std::unique_ptr<Graphics::CFont> m_boldItalic;
    GUI::ILightWidget* m_root = nullptr;
    GUI::IWidget* m_nativeParent = nullptr;
    System::ITimerProvider* m_timers = nullptr;
    std::vector<std::unique_ptr<GUI::LightWidgets::COpacityTextLightWidget>> m_texts;
    std::vector<std::unique_ptr<DataModel::GUIWidgets::CGUIParamTextControl>> m_fields;
    std::vector<std::unique_ptr<GUI::CWidget>> m_natives;
    std::vector<GUI::IObject*> m_controls;
};

// The events target of the settings widgets' own notifications: lets creation go ahead and
// ignores the rest (it holds nothing).
GUI::IWidgetEventsTarget& QuietEventsTarget();

} // namespace Vesk::Audio::Plugin
