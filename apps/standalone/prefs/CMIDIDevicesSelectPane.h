#pragma once
// The "MIDI In" and "MIDI Out" tabs of the preferences window: which MIDI devices of one
// direction the engine listens or sends to: none, all, or a selection made with one check box per
// device of the MIDI system. Changes go to the engine at once. The rows exist only while the
// pane's view does and are rebuilt at every opening, so devices that came or went show then.
// Main thread.
#include <memory>
#include <vector>

#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "framework/appengine/widgets/CGUISysParamCheckBox.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/CWidgetEventsTarget.h"
#include "framework/gui/controls/CDropDownList.h"
#include "framework/gui/controls/CScrollablePane.h"
#include "framework/gui/input/CNativeEventsHandlerHolder.h"
#include "framework/gui/light/CGraphicsLightWidget.h"
#include "framework/gui/light/CLightWidgetAdapter.h"

namespace Vesk::Layout {
class CGroupLayoutCell;
}
namespace Vesk::GUI {
class CWidgetLayoutCell;
}

namespace VeskExt::StandAlonePlugin {

class CMIDIDevicesSelectPane : private Vesk::GUI::CNativeEventsHandlerHolder,
                               public Vesk::GUI::Widgets::CScrollablePane,
                               public Vesk::GUI::CWidgetEventsTarget {
public:
    // outputs false: the input devices and the engine's input mode and flags.
    CMIDIDevicesSelectPane(CAudioMIDIEngine& engine, bool outputs);
    ~CMIDIDevicesSelectPane() override;
    CMIDIDevicesSelectPane(const CMIDIDevicesSelectPane&) = delete;
    CMIDIDevicesSelectPane& operator=(const CMIDIDevicesSelectPane&) = delete;

    // The scroll pane's view, then the vertical scroll bar (the view's creation clears it).
    bool CreateInWidget(Vesk::GUI::IWidget* parent) override;
    [[nodiscard]] Vesk::GUI::IWidgetEventsTarget* GetEventsTarget() override { return this; }
    bool OnCreate(const Vesk::GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const Vesk::GUI::IEvent& event) override;
    void OnSize(const Vesk::GUI::ISizeEvent& event) override;

    // The size the content needs (0 x 0 while there is none).
    [[nodiscard]] Vesk::Core::C2DSize GetContentSize() const { return m_contentSize; }
    [[nodiscard]] Vesk::GUI::Widgets::CDropDownList& GetModeList() { return m_modeList; }
    [[nodiscard]] int GetDeviceCount() const { return static_cast<int>(m_checkBoxes.size()); }
    [[nodiscard]] Vesk::DataModel::GUIWidgets::CGUISysParamCheckBox& GetCheckBox(int device) { return *m_checkBoxes[device]; }
    // Whether the devices group shows (false without content).
    [[nodiscard]] bool AreDevicesShown() const;
    [[nodiscard]] Vesk::GUI::CLightWidgetAdapter& GetContentWidget() { return m_content; }

private:
    class CToggleCommand;

    void CreateContent();
    void ClearDeviceRows();
    void AddDeviceRow(int device, const char* name);
    [[nodiscard]] Vesk::GUI::CWidgetLayoutCell* NewWidgetCell(Vesk::GUI::IWidget& widget);
    void AddText(Vesk::Layout::CGroupLayoutCell& row, const char* text);
    void LayOut();
    void OnModeChanged();
    void OnDeviceToggled(int device);
    [[nodiscard]] int GetMode() const;
    void SetMode(int mode);
    [[nodiscard]] bool IsActive(int device) const;
    void SetActive(int device, bool active);

    CAudioMIDIEngine& m_engine;
    bool m_outputs;
    std::unique_ptr<Vesk::Layout::CGroupLayoutCell> m_contentCell;
    Vesk::GUI::LightWidgets::CGraphicsLightWidget* m_contentRoot;
    Vesk::GUI::CLightWidgetAdapter m_content;
    Vesk::GUI::Widgets::CDropDownList m_modeList;
    Vesk::Core::TCommand<CMIDIDevicesSelectPane> m_modeCommand{this, &CMIDIDevicesSelectPane::OnModeChanged};
    std::vector<std::unique_ptr<Vesk::DataModel::GUIWidgets::CGUISysParamCheckBox>> m_checkBoxes;
    std::vector<std::unique_ptr<CToggleCommand>> m_toggleCommands;
    Vesk::Layout::CGroupLayoutCell* m_devicesGroup = nullptr;
    Vesk::Layout::CGroupLayoutCell* m_column = nullptr;
    Vesk::Core::C2DSize m_contentSize{0, 0};
};

} // namespace VeskExt::StandAlonePlugin
