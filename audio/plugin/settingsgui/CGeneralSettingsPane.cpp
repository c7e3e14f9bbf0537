#include "audio/plugin/settingsgui/CGeneralSettingsPane.h"

#include <filesystem>
#include <system_error>

#include "audio/plugin/settingsgui/CSettingsControlKit.h"
#include "framework/datamodel/objects/CMultipleCaptureParamLink.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/gui/dialogs/CFileOpenDialog.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CLayoutOptions.h"
#include "framework/gui/layout/CWidgetLayoutCell.h"

namespace Vesk::Audio::Plugin {

namespace {

using namespace SettingsValues;

constexpr double kRefreshMin = 1.0;
constexpr double kRefreshMax = 500.0;
constexpr double kRefreshDefault = 20.0;

Layout::CLayoutOptions LeftAligned()
{
    Layout::CLayoutOptions options;
    options.SetHAlign(0);
    return options;
}

bool IsExistingPath(const char* path)
{
    std::error_code error;
    return path != nullptr && *path != '\0' && std::filesystem::exists(path, error);
}

} // namespace

CGeneralSettingsPane::CGeneralSettingsPane(DataModel::CCaptureText& skinPath, CBoolValue* useGlobalSkin,
                                           CDoubleValue* refreshRate)
    : GUI::CWidgetEventsTarget(QuietEventsTarget()), m_skinPath(skinPath), m_pathBox(skinPath)
{
    m_pathLabel.GetTextValue().SetValue("Skin file path:");
    m_browseButton.SetText("Browse...");
    m_browseButton.GetClickEvent().AddListenerRef(m_browseCommand);
    m_useGlobalLabel.GetTextValue().SetValue("Use global skin");
    m_refreshLabel.GetTextValue().SetValue("Output data refresh rate:");
    m_unitLabel.GetTextValue().SetValue("Hz");
    if (useGlobalSkin != nullptr) {
        m_useGlobalLink = std::make_unique<DataModel::Objects::CMultipleCaptureParamLink>();
        m_useGlobalLink->SetEnabled(true);
        m_useGlobalLink->SetReverse(true);
        m_useGlobalWrapper = MakeField<bool>(*useGlobalSkin, &CBoolValue::GetValue, &CBoolValue::SetValue,
                                             &useGlobalSkin->GetValueChangedEventProvider(), SwitchInfo("Use global skin"));
        m_useGlobalLink->AddSource(m_useGlobalWrapper.get());
        m_useGlobalBox = std::make_unique<DataModel::GUIWidgets::CGUISysParamCheckBox>(m_useGlobalWrapper.get(), false);
    }
    if (refreshRate != nullptr) {
        CParamInfo info(DataModel::Objects::kParamContinuous, "Output data refresh rate", "Hz", nullptr, nullptr, kRefreshMin,
                        kRefreshMax, kRefreshDefault);
        m_refreshWrapper = MakeField<double>(*refreshRate, &CDoubleValue::GetValue, &CDoubleValue::SetValue,
                                             &refreshRate->GetValueChangedEventProvider(), info);
        m_refreshBox = std::make_unique<DataModel::GUIWidgets::CGUISysParamTextEditBox>(m_refreshWrapper.get());
        m_refreshBox->GetTextControl().GetConverter().GetConverter().SetFormat("%.0f");
        m_refreshBox->GetTextControl().GetConverter().SetTemplate("{value}");
    }
}

CGeneralSettingsPane::~CGeneralSettingsPane()
{
    m_browseButton.GetClickEvent().RemoveListenerRef(m_browseCommand);
    Teardown();
    Destroy();
    if (m_useGlobalLink)
        m_useGlobalLink->Disconnect();
    if (m_useGlobalBox)
        m_useGlobalBox->GetControl().Disconnect();
    if (m_refreshBox)
        m_refreshBox->GetTextControl().Disconnect();
}

bool CGeneralSettingsPane::CreateInWidget(GUI::IWidget* parent)
{
    if (!CScrollablePane::CreateInWidget(parent))
        return false;
    Build();
    return true;
}

void CGeneralSettingsPane::OnDestroy()
{
    Teardown();
    CScrollablePane::OnDestroy();
}

void CGeneralSettingsPane::Build()
{
    Teardown();
    m_built = true;
    (void)m_content.CreateInWidget(this);
    GUI::CWidgetLayoutCell column(&m_content, 15, 10, 4, Layout::kVertical);
    auto addRow = [&](int spacing) {
        auto* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, spacing, Layout::kHorizontal);
        (void)column.InsertChild(row, LeftAligned(), 1);
        return row;
    };
    auto addLight = [&](Layout::IGroupLayoutCell& group, GUI::ILightWidget& widget) {
        m_root.AddChild(&widget, 0, nullptr);
        (void)group.InsertChild(CSettingsControlKit::CellOf(widget), Layout::CLayoutOptions(), 1);
    };
    auto addNative = [&](Layout::IGroupLayoutCell& group, GUI::CWidget& widget) {
        (void)widget.CreateInWidget(&m_content);
        (void)group.InsertChild(CSettingsControlKit::CellOf(widget), Layout::CLayoutOptions(), 1);
    };
    if (m_useGlobalBox) {
        Layout::IGroupLayoutCell* row = addRow(5);
        addNative(*row, *m_useGlobalBox);
        addLight(*row, m_useGlobalLabel);
    }
    if (m_showSkinPath) {
        addLight(column, m_pathLabel);
        Layout::IGroupLayoutCell* row = addRow(10);
        m_pathBox.SetSize({kPathBoxWidth, m_pathBox.GetSize().height});
        addNative(*row, m_pathBox);
        addNative(*row, m_browseButton);
        if (m_useGlobalLink) {
            for (GUI::IObject* target : std::initializer_list<GUI::IObject*>{&m_pathLabel, &m_pathBox, &m_browseButton}) {
                m_enableWrappers.push_back(MakeEnableField(*target, "Enabled"));
                m_useGlobalLink->AddTarget(m_enableWrappers.back().get());
            }
        }
    }
    if (m_refreshBox) {
        Layout::IGroupLayoutCell* row = addRow(5);
        addLight(*row, m_refreshLabel);
        m_refreshBox->SetSize({kRefreshBoxWidth, m_refreshBox->GetSize().height});
        addNative(*row, *m_refreshBox);
        addLight(*row, m_unitLabel);
    }
    column.SetAutoWidth(true);
    column.SetAutoHeight(true);
    column.UpdateSize();
    column.Arrange({0.0, 0.0}, {0, 0});
    m_root.SetSize(m_content.GetSize());
    SetContent(&m_content, false);
    m_content.Show(true);
}

void CGeneralSettingsPane::Teardown()
{
    if (!m_built)
        return;
    m_built = false;
    if (m_useGlobalLink) {
        // Only the targets go: the switch stays the link's source for the next creation.
        m_useGlobalLink->SetEnabled(false);
        m_useGlobalLink->Disconnect();
        m_useGlobalLink->AddSource(m_useGlobalWrapper.get());
        m_useGlobalLink->SetEnabled(true);
    }
    m_enableWrappers.clear();
    for (GUI::ILightWidget* widget :
         std::initializer_list<GUI::ILightWidget*>{&m_useGlobalLabel, &m_pathLabel, &m_refreshLabel, &m_unitLabel})
        (void)m_root.RemoveChild(widget);
    m_content.ClearLightWidgets();
    if (m_useGlobalBox)
        m_useGlobalBox->Destroy();
    if (m_refreshBox)
        m_refreshBox->Destroy();
    m_pathBox.Destroy();
    m_browseButton.Destroy();
    SetContent(nullptr, false);
    m_content.Destroy();
}

void CGeneralSettingsPane::OnBrowse()
{
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.SetFileTypes(kSkinFileTypes, kSkinFilePattern);
    const char* current = m_pathBox.GetTextValue().GetValue();
    if (IsExistingPath(current))
        dialog.SetDefaultPath(current);
    char* chosen = nullptr;
    if (dialog.Run(GetOwnerWindow(), &chosen) && chosen != nullptr)
        m_skinPath.SetValue(chosen);
    delete[] chosen;
}

} // namespace Vesk::Audio::Plugin
