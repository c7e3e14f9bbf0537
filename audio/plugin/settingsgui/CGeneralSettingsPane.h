#pragma once
// The settings dialog's "General" page: the skin file path with its Browse button (only while
// skin selection is shown), an optional "Use global skin" switch that disables the path
// controls, and an optional output data refresh rate in hertz. It edits the values it is given
// in place; the opener decides whether to keep them. The layout is built when the scroll view is
// created. Main thread; the borrowed values must outlive the pane.
#include <memory>
#include <vector>

#include "audio/plugin/settingsgui/SettingsValueKinds.h"
#include "framework/appengine/widgets/CGUISysParamCheckBox.h"
#include "framework/appengine/widgets/CGUISysParamTextEditBox.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CCaptureText.h"
#include "framework/graphics/C2DEmptyGraphics.h"
#include "framework/gui/CWidgetEventsTarget.h"
#include "framework/gui/controls/CButton.h"
#include "framework/gui/controls/CScrollablePane.h"
#include "framework/gui/controls/CTextEditBoxBase.h"
#include "framework/gui/light/CGraphicsLightWidget.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/light/COpacityTextLightWidget.h"

namespace Vesk::DataModel::Objects {
class CMultipleCaptureParamLink;
}

namespace Vesk::Audio::Plugin {

class CGeneralSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget {
public:
    static constexpr const char* kSkinFileTypes = "Skin Files (*.xml)";
    static constexpr const char* kSkinFilePattern = "*.xml";
    static constexpr int kPathBoxWidth = 500;
    static constexpr int kRefreshBoxWidth = 35;

    // useGlobalSkin and refreshRate may be null (no switch, no refresh rate row).
    CGeneralSettingsPane(DataModel::CCaptureText& skinPath, SettingsValues::CBoolValue* useGlobalSkin,
                         SettingsValues::CDoubleValue* refreshRate);
    ~CGeneralSettingsPane() override;
    CGeneralSettingsPane(const CGeneralSettingsPane&) = delete;
    CGeneralSettingsPane& operator=(const CGeneralSettingsPane&) = delete;

    // True until set; set before the pane is created.
    void SetShowSkinPath(bool show) { m_showSkinPath = show; }
    [[nodiscard]] bool GetShowSkinPath() const { return m_showSkinPath; }

    bool CreateInWidget(GUI::IWidget* parent) override;
    [[nodiscard]] GUI::IWidgetEventsTarget* GetEventsTarget() override { return this; }

    // The Browse button's action: an open-file panel for skins that starts at the current path
    // when that exists; a choice is written into the skin path.
    void OnBrowse();

    [[nodiscard]] GUI::Widgets::CTextEditBoxBase& GetPathBox() { return m_pathBox; }
    [[nodiscard]] GUI::Widgets::CButton& GetBrowseButton() { return m_browseButton; }
    [[nodiscard]] GUI::LightWidgets::COpacityTextLightWidget& GetPathLabel() { return m_pathLabel; }
    // Null without their values.
    [[nodiscard]] DataModel::GUIWidgets::CGUISysParamCheckBox* GetUseGlobalBox() const { return m_useGlobalBox.get(); }
    [[nodiscard]] DataModel::GUIWidgets::CGUISysParamTextEditBox* GetRefreshBox() const { return m_refreshBox.get(); }
    [[nodiscard]] GUI::CLightWidgetAdapter& GetContent() { return m_content; }

protected:
    void OnDestroy() override;

private:
    void Build();
    void Teardown();

    DataModel::CCaptureText& m_skinPath;
    Graphics::C2DEmptyGraphics m_rootGraphics{true, false};
    GUI::LightWidgets::CGraphicsLightWidget m_root{&m_rootGraphics, 0};
    GUI::CLightWidgetAdapter m_content{&m_root, 0};
    GUI::Widgets::CTextEditBoxBase m_pathBox;
    GUI::LightWidgets::COpacityTextLightWidget m_pathLabel{true, true};
    GUI::Widgets::CButton m_browseButton;
    Core::TCommand<CGeneralSettingsPane> m_browseCommand{this, &CGeneralSettingsPane::OnBrowse};
    GUI::LightWidgets::CTextLightWidget m_useGlobalLabel{true, true};
    GUI::LightWidgets::CTextLightWidget m_refreshLabel{true, true};
    GUI::LightWidgets::CTextLightWidget m_unitLabel{true, true};
    std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink> m_useGlobalLink;
    std::unique_ptr<DataModel::ICaptureParam> m_useGlobalWrapper;
    std::unique_ptr<DataModel::ICaptureParam> m_refreshWrapper;
    std::unique_ptr<DataModel::GUIWidgets::CGUISysParamCheckBox> m_useGlobalBox;
    std::unique_ptr<DataModel::GUIWidgets::CGUISysParamTextEditBox> m_refreshBox;
    std::vector<std::unique_ptr<DataModel::ICaptureParam>> m_enableWrappers;
    bool m_showSkinPath = true;
    bool m_built = false;
};

} // namespace Vesk::Audio::Plugin
