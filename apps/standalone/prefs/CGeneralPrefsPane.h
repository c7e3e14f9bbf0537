#pragma once
// The "General" tab of the preferences window: the engine's audio interface (IO configuration,
// driver type, devices with their settings dialogs, sample rate, buffer size), its channel maps,
// tempo and time signature, two status lines (with, below them, why the chosen device does not run
// and a button taking the rate the device runs at, when that is why) and a restart button. Every control reads the
// engine when the content is built and changes it at once; the engine decides whether a change
// reopens the devices. The controls exist only while the pane's view does (CreateContent and
// DestroyContent); the pane keeps the engine value wrappers, the lists and buttons for its whole
// life.
//
// Main thread. The engine's device-change event may come from any thread: it is posted here.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "framework/core/core/CCapture.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/DefaultGetValueConverter.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/TConstCaptureValueWrapper.h"
#include "framework/datamodel/objects/CCaptureParamTimerProxy.h"
#include "framework/gui/CWidget.h"
#include "framework/gui/CWidgetEventsTarget.h"
#include "framework/gui/controls/CButton.h"
#include "framework/gui/controls/CDropDownList.h"
#include "framework/gui/input/CNativeEventsHandlerHolder.h"

namespace Vesk::Audio::Plugin {
class IConstMIDICCMessage;
class CConstMIDICCMessageTimerProxy;
} // namespace Vesk::Audio::Plugin
namespace Vesk::DataModel::GUIWidgets {
class CGUIParamTextWidget;
class CGUISysParamDropDownList;
class CGUISysParamTextEditBox;
} // namespace Vesk::DataModel::GUIWidgets
namespace Vesk::GUI {
class CWidgetLayoutCell;
class CWindow;
} // namespace Vesk::GUI
namespace Vesk::GUI::LightWidgets {
class CTextLightWidget;
}
namespace Vesk::Layout {
class CGroupLayoutCell;
}

namespace VeskExt::StandAlonePlugin {

class ITriggerSetupDialogFactory;

class CGeneralPrefsPane : private Vesk::GUI::CNativeEventsHandlerHolder,
                          public Vesk::GUI::CWidget,
                          public Vesk::GUI::CWidgetEventsTarget {
public:
    // The five sample rates the pane offers.
    static constexpr const auto& kSampleRates = CAudioMIDIEngine::kSampleRates;
    // Lines of the engine's device problem below the status lines.
    static constexpr int kProblemLines = 4;
    static constexpr size_t kProblemLineLength = 60;
    // The buffer-size box's range: the engine refuses 0.
    static constexpr int kMinBufferSize = 1;
    static constexpr int kMaxBufferSize = 2048;

    // Neither is owned; messages may be null (the tap-tempo dialog then offers no learning).
    CGeneralPrefsPane(CAudioMIDIEngine& engine, Vesk::Audio::Plugin::IConstMIDICCMessage* messages);
    ~CGeneralPrefsPane() override;
    CGeneralPrefsPane(const CGeneralPrefsPane&) = delete;
    CGeneralPrefsPane& operator=(const CGeneralPrefsPane&) = delete;

    bool CreateInWidget(Vesk::GUI::IWidget* parent) override { return CreatePlainView(parent); }
    [[nodiscard]] bool IsTransparent() const override { return true; }
    [[nodiscard]] Vesk::GUI::IWidgetEventsTarget* GetEventsTarget() override { return this; }
    bool OnCreate(const Vesk::GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const Vesk::GUI::IEvent& event) override;

    // Where the tap-tempo dialog comes from (not owned; null: the button does nothing).
    void SetTriggerSetupDialogFactory(ITriggerSetupDialogFactory* factory) { m_dialogFactory = factory; }
    // The size the content needs at its largest, with every line of a device problem (0 x 0 while
    // there is none).
    [[nodiscard]] Vesk::Core::C2DSize GetContentSize() const
    {
        return {std::max(m_contentSize.width, m_problemRoom.width), std::max(m_contentSize.height, m_problemRoom.height)};
    }
    // Raised after any change that can alter the estimated latency.
    [[nodiscard]] Vesk::Core::IEventProvider& GetChangedEvent() { return m_changed; }

    // The controls, for the window's owner and for inspection. The bound ones are null while the
    // content does not exist.
    [[nodiscard]] Vesk::GUI::Widgets::CDropDownList& GetDriverList() { return m_driverList; }
    [[nodiscard]] Vesk::GUI::Widgets::CDropDownList& GetInputDeviceList() { return m_inputList; }
    [[nodiscard]] Vesk::GUI::Widgets::CDropDownList& GetOutputDeviceList() { return m_outputList; }
    [[nodiscard]] Vesk::GUI::Widgets::CDropDownList& GetSampleRateList() { return m_sampleRateList; }
    [[nodiscard]] Vesk::GUI::Widgets::CButton& GetInputSettingsButton() { return m_inputSettings; }
    [[nodiscard]] Vesk::GUI::Widgets::CButton& GetOutputSettingsButton() { return m_outputSettings; }
    [[nodiscard]] Vesk::GUI::Widgets::CButton& GetRestartButton() { return m_restart; }
    [[nodiscard]] Vesk::GUI::Widgets::CButton& GetTapTempoButton() { return m_tapTempo; }
    [[nodiscard]] Vesk::GUI::Widgets::CDropDownList& GetInputChannelList(int row) { return *m_inputMaps[row]; }
    [[nodiscard]] Vesk::GUI::Widgets::CDropDownList& GetOutputChannelList(int row) { return *m_outputMaps[row]; }
    [[nodiscard]] int GetInputChannelRows() const { return static_cast<int>(m_inputMaps.size()); }
    [[nodiscard]] int GetOutputChannelRows() const { return static_cast<int>(m_outputMaps.size()); }
    [[nodiscard]] Vesk::DataModel::GUIWidgets::CGUISysParamDropDownList* GetConfigurationList() { return m_configList; }
    [[nodiscard]] Vesk::DataModel::GUIWidgets::CGUISysParamTextEditBox* GetBufferSizeBox() { return m_bufferBox; }
    [[nodiscard]] Vesk::DataModel::GUIWidgets::CGUISysParamTextEditBox* GetTempoBox() { return m_tempoBox; }
    [[nodiscard]] Vesk::DataModel::GUIWidgets::CGUISysParamTextEditBox* GetNumeratorBox() { return m_numeratorBox; }
    [[nodiscard]] Vesk::DataModel::GUIWidgets::CGUISysParamTextEditBox* GetDenominatorBox() { return m_denominatorBox; }
    // The texts of the two status lines and the input row's label ("" without content).
    [[nodiscard]] std::string GetStatusText() const;
    [[nodiscard]] std::string GetLatencyText() const;
    // The device problem as the pane shows it (its lines joined by spaces; "" without one).
    [[nodiscard]] std::string GetProblemText() const;
    // The button taking the rate the device runs at; shown only while that rate is offered.
    [[nodiscard]] Vesk::GUI::Widgets::CButton& GetUseOfferedRateButton() { return m_useOfferedRate; }
    [[nodiscard]] bool IsUseOfferedRateShown() const;
    [[nodiscard]] std::string GetInputLabel() const;
    // Whether the rows are shown (false without content).
    [[nodiscard]] bool IsOutputRowShown() const;
    [[nodiscard]] bool IsChannelGroupShown(bool inputs) const;
    [[nodiscard]] bool IsChannelRowShown(bool inputs, int row) const;
    // The tap-tempo dialog once it was asked for.
    [[nodiscard]] Vesk::GUI::CWindow* GetTapTempoDialog() const { return m_tapTempoDialog.get(); }

private:
    using CParamInfo = Vesk::DataModel::Objects::CParamInfo;
    using IConstParamInfo = Vesk::DataModel::Objects::IConstParamInfo;
    template <class Object, class T>
    using TParam = Vesk::DataModel::TCaptureValueWrapper<Object, IConstParamInfo, CParamInfo, T, T,
                                                         Vesk::DataModel::DefaultGetValueConverter<T, double, T>>;
    template <class T>
    using TConstParam = Vesk::DataModel::TConstCaptureValueWrapper<CAudioMIDIEngine, IConstParamInfo, CParamInfo, T,
                                                                   Vesk::DataModel::DefaultGetValueConverter<T, double, double>>;
    // The selection change of one channel list: calls the pane with its side and row.
    class CChannelCommand : public Vesk::Core::ICommand {
    public:
        CChannelCommand(CGeneralPrefsPane& pane, bool inputs, int row) : m_pane(pane), m_inputs(inputs), m_row(row) {}
        void Execute() override { m_pane.OnChannelMapChanged(m_inputs, m_row); }

    private:
        CGeneralPrefsPane& m_pane;
        bool m_inputs;
        int m_row;
    };

    // Construction steps.
    void ConfigureWrappers();
    void CreateChannelLists();
    void DisconnectChannelLists();
    void Connect(bool connect);

    // Content (CGeneralPrefsPaneContent.cpp).
    void CreateContent();
    void DestroyContent();
    // A label of the given width (0: as wide as its text); text is where its text widget goes.
    [[nodiscard]] Vesk::GUI::CWidgetLayoutCell* NewLabel(const char* text, int width,
                                                         Vesk::GUI::LightWidgets::CTextLightWidget** widget = nullptr);
    [[nodiscard]] Vesk::GUI::CWidgetLayoutCell* NewWidgetCell(Vesk::GUI::IWidget& widget, int width);
    [[nodiscard]] Vesk::Layout::CGroupLayoutCell* NewRow(Vesk::Layout::CGroupLayoutCell& column, int spacing, int maxWidth = -1);
    Vesk::Layout::CGroupLayoutCell* AddLabelledRow(Vesk::Layout::CGroupLayoutCell& column, const char* label);
    template <class Widget>
    Widget& Own(std::unique_ptr<Widget> widget);
    void AddConfigurationRow(Vesk::Layout::CGroupLayoutCell& column);
    void AddDriverRow(Vesk::Layout::CGroupLayoutCell& column);
    // The drivers that list a device, the engine's selected; the row's list holds them.
    void FillDriverList();
    void AddDeviceRows(Vesk::Layout::CGroupLayoutCell& column);
    void AddSampleRateRow(Vesk::Layout::CGroupLayoutCell& column);
    void AddBufferSizeRow(Vesk::Layout::CGroupLayoutCell& column);
    void AddTempoRows(Vesk::Layout::CGroupLayoutCell& column);
    void AddStatusRows(Vesk::Layout::CGroupLayoutCell& column);
    [[nodiscard]] Vesk::DataModel::GUIWidgets::CGUISysParamTextEditBox&
    AddParamBox(Vesk::Layout::CGroupLayoutCell& row, Vesk::DataModel::ICaptureParam& param, int width);
    [[nodiscard]] Vesk::DataModel::GUIWidgets::CGUIParamTextWidget* AddParamText(Vesk::Layout::CGroupLayoutCell& column,
                                                                                 const Vesk::DataModel::IConstCaptureParam& param,
                                                                                 const char* textTemplate, const char* format);
    void Relayout();
    void MeasureWithEveryProblemRow();

    // Devices.
    void RefreshDeviceLists();
    void FillDeviceList(Vesk::GUI::Widgets::CDropDownList& list, std::vector<int>& map,
                        Vesk::Containers::IVector<Vesk::Audio::IO::IAudioDevice>& devices, bool separate, bool inputs);
    void UpdateDeviceSettingsButtons();
    void OnDriverTypeChanged();
    void ApplyDeviceSelection();
    void OnSampleRateSelected();
    void ShowInputDeviceSettings() { ShowDeviceSettings(m_engine.GetInputDeviceIndex()); }
    void ShowOutputDeviceSettings() { ShowDeviceSettings(m_engine.GetOutputDeviceIndex()); }
    void ShowDeviceSettings(int32_t deviceIndex);
    [[nodiscard]] Vesk::Audio::IO::IAudioDevice* FindDevice(int32_t deviceIndex) const;
    void OnRestartEngine();
    void UseOfferedSampleRate();
    void UpdateProblemRows();
    void SelectEngineSampleRate();
    void PostDeviceChanged();
    void OnDeviceChanged();
    void NotifyChanged();

    // Channel maps (CGeneralPrefsPaneChannels.cpp).
    void AddChannelMaps(Vesk::Layout::CGroupLayoutCell& column);
    Vesk::Layout::CGroupLayoutCell* AddChannelGroup(Vesk::Layout::CGroupLayoutCell& row, const char* title, bool inputs);
    void UpdateChannelRowsVisibility();
    void RefreshChannelMaps();
    void FillChannelLists(bool inputs, const Vesk::Audio::IO::IAudioDevice* device, bool deviceOutputs);
    void OnConfigurationChanged();
    void OnChannelMapChanged(bool inputs, int row);

    // Tempo.
    void ShowTapTempoSetup();

    // Engine values the wrappers read and write through the pane.
    [[nodiscard]] int32_t GetBufferSize() const { return m_engine.GetBufferSize(); }
    void SetBufferSize(int32_t frames) { (void)m_engine.SetBufferSize(frames); }

    CAudioMIDIEngine& m_engine;
    Vesk::Core::CEventProvider m_changed;
    Vesk::Core::CCapture m_capture;

    TParam<CAudioMIDIEngine, int32_t> m_configIndex;
    TParam<CGeneralPrefsPane, int32_t> m_bufferSize;
    TParam<CAudioMIDIEngine, double> m_sampleRate;
    TParam<CAudioMIDIEngine, double> m_tempo;
    std::unique_ptr<Vesk::DataModel::Objects::CCaptureParamTimerProxy> m_tempoProxy;
    TParam<CAudioMIDIEngine, int32_t> m_numerator;
    TParam<CAudioMIDIEngine, int32_t> m_denominator;
    TConstParam<double> m_latency;
    TConstParam<bool> m_running;

    std::vector<int> m_driverMap;
    std::vector<int> m_inputMap;
    std::vector<int> m_outputMap;

    Vesk::GUI::Widgets::CDropDownList m_sampleRateList;
    Vesk::GUI::Widgets::CDropDownList m_driverList;
    Vesk::GUI::Widgets::CDropDownList m_inputList;
    Vesk::GUI::Widgets::CButton m_inputSettings;
    Vesk::GUI::Widgets::CDropDownList m_outputList;
    Vesk::GUI::Widgets::CButton m_outputSettings;
    Vesk::GUI::Widgets::CButton m_restart;
    Vesk::GUI::Widgets::CButton m_tapTempo;
    bool m_refreshingDevices = false;
    bool m_refreshingChannelMaps = false;

    // The content, between CreateContent and DestroyContent: the column owns its cells; the
    // widgets made for it are owned here and go after the column.
    std::unique_ptr<Vesk::Layout::CGroupLayoutCell> m_column;
    std::vector<std::unique_ptr<Vesk::GUI::CWidget>> m_ownedWidgets;
    Vesk::Core::C2DSize m_contentSize{0, 0};
    // The content's size with every problem line and the rate's button shown.
    Vesk::Core::C2DSize m_problemRoom{0, 0};
    Vesk::GUI::LightWidgets::CTextLightWidget* m_inputLabel = nullptr;
    Vesk::Layout::CGroupLayoutCell* m_outputRow = nullptr;
    Vesk::GUI::CWidgetLayoutCell* m_inputSettingsCell = nullptr;
    Vesk::GUI::CWidgetLayoutCell* m_outputSettingsCell = nullptr;
    Vesk::Layout::CGroupLayoutCell* m_channelGroups[2] = {nullptr, nullptr};
    std::vector<Vesk::Layout::CGroupLayoutCell*> m_channelRows[2];
    Vesk::DataModel::GUIWidgets::CGUISysParamDropDownList* m_configList = nullptr;
    Vesk::DataModel::GUIWidgets::CGUISysParamTextEditBox* m_bufferBox = nullptr;
    Vesk::DataModel::GUIWidgets::CGUISysParamTextEditBox* m_tempoBox = nullptr;
    Vesk::DataModel::GUIWidgets::CGUISysParamTextEditBox* m_numeratorBox = nullptr;
    Vesk::DataModel::GUIWidgets::CGUISysParamTextEditBox* m_denominatorBox = nullptr;
    Vesk::DataModel::GUIWidgets::CGUIParamTextWidget* m_statusText = nullptr;
    Vesk::DataModel::GUIWidgets::CGUIParamTextWidget* m_latencyText = nullptr;
    std::array<Vesk::GUI::LightWidgets::CTextLightWidget*, kProblemLines> m_problemLines{};
    std::array<Vesk::GUI::CWidgetLayoutCell*, kProblemLines> m_problemCells{};
    Vesk::GUI::Widgets::CButton m_useOfferedRate;
    Vesk::GUI::CWidgetLayoutCell* m_useOfferedRateCell = nullptr;
    Vesk::Core::TCommand<CGeneralPrefsPane> m_useOfferedRateCommand{this, &CGeneralPrefsPane::UseOfferedSampleRate};

    // The channel-map lists, one per core input and output of the processor at construction.
    std::vector<std::unique_ptr<Vesk::GUI::Widgets::CDropDownList>> m_inputMaps;
    std::vector<std::unique_ptr<Vesk::GUI::Widgets::CDropDownList>> m_outputMaps;
    std::vector<std::unique_ptr<CChannelCommand>> m_channelCommands;

    Vesk::Audio::Plugin::IConstMIDICCMessage* m_messages;
    std::unique_ptr<Vesk::Audio::Plugin::CConstMIDICCMessageTimerProxy> m_messageProxy;
    ITriggerSetupDialogFactory* m_dialogFactory = nullptr;
    std::unique_ptr<Vesk::GUI::CWindow> m_tapTempoDialog;

    Vesk::Core::TCommand<CGeneralPrefsPane> m_configurationCommand{this, &CGeneralPrefsPane::OnConfigurationChanged};
    Vesk::Core::TCommand<CGeneralPrefsPane> m_notifyCommand{this, &CGeneralPrefsPane::NotifyChanged};
    Vesk::Core::TCommand<CGeneralPrefsPane> m_restartCommand{this, &CGeneralPrefsPane::OnRestartEngine};
    Vesk::Core::TCommand<CGeneralPrefsPane> m_inputSettingsCommand{this, &CGeneralPrefsPane::ShowInputDeviceSettings};
    Vesk::Core::TCommand<CGeneralPrefsPane> m_outputSettingsCommand{this, &CGeneralPrefsPane::ShowOutputDeviceSettings};
    Vesk::Core::TCommand<CGeneralPrefsPane> m_tapTempoCommand{this, &CGeneralPrefsPane::ShowTapTempoSetup};
    Vesk::Core::TCommand<CGeneralPrefsPane> m_deviceChangedCommand{this, &CGeneralPrefsPane::PostDeviceChanged};
    Vesk::Core::TCommand<CGeneralPrefsPane> m_driverCommand{this, &CGeneralPrefsPane::OnDriverTypeChanged};
    Vesk::Core::TCommand<CGeneralPrefsPane> m_deviceCommand{this, &CGeneralPrefsPane::ApplyDeviceSelection};
    Vesk::Core::TCommand<CGeneralPrefsPane> m_sampleRateCommand{this, &CGeneralPrefsPane::OnSampleRateSelected};
    // Expires with the pane: a device change posted before the pane went away does nothing.
    std::shared_ptr<CGeneralPrefsPane*> m_self = std::make_shared<CGeneralPrefsPane*>(this);
};

} // namespace VeskExt::StandAlonePlugin
