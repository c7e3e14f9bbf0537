#pragma once
// What the two MIDI set-up windows of the editor share (a parameter's control set-up and an
// action trigger's): a small non-modal utility panel that edits one setting in place. The
// dialog publishes the setting's fields as named values of a private skin model; each control
// of its table is bound to the value of its name, found with the skin engine's typed lookup (a
// control whose value is missing is left out). The values follow the setting's changed event
// relayed onto the window's thread, so changes made elsewhere (MIDI learn, other windows) show.
// While the user works a control the skin stays captured, and every start of an edit fires the
// dialog's change event. Closing the window stops learning and destroys the content, not the
// dialog: the next ShowOver builds it again. Main thread.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/plugin/midicontrol/CMIDILearnerBase.h"
#include "audio/plugin/settingsgui/CSettingsControlKit.h"
#include "framework/appengine/model/CSkinModel.h"
#include "framework/core/core/ICapture.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CEventProviderProxy.h"
#include "framework/graphics/C2DEmptyGraphics.h"
#include "framework/gui/dialogs/CToolkitDialog.h"
#include "framework/gui/light/CGraphicsLightWidget.h"
#include "framework/gui/light/CLightWidgetAdapter.h"

namespace Vesk::Layout {
class CTableLayoutCell;
}

namespace Vesk::Audio::Plugin {

class CGUISetupDialogBase : public GUI::Dialogs::CToolkitDialog {
public:
    ~CGUISetupDialogBase() override;
    CGUISetupDialogBase(const CGUISetupDialogBase&) = delete;
    CGUISetupDialogBase& operator=(const CGUISetupDialogBase&) = delete;

    // Creates the window, hidden, as a child of the parent (the editor's root widget) when it does
    // not exist (again, after the user closed it), then brings it to the front and shows it with
    // its corner at the screen point, or centred on the screen without one. False when the
    // window cannot be made.
    bool ShowOver(GUI::IWidget* parent, const Core::C2DPoint* screenPoint);

    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

    // Fired at the start of every edit in the window.
    [[nodiscard]] Core::IEventProvider& GetChangeEvents() { return m_changeEvent; }
    // The published value of the name, or null.
    [[nodiscard]] DataModel::ICaptureParam* FindValue(const char* name) const;
    [[nodiscard]] AppEngine::CSkinModel& GetModel() { return *m_model; }
    // The controls of the table, left to right (empty while the window does not exist).
    [[nodiscard]] const std::vector<GUI::IObject*>& GetControls() const { return m_kit.GetControls(); }
    [[nodiscard]] CMIDILearnerBase& GetLearner() { return *m_learner; }

protected:
    struct SHeader {
        const char* first;
        const char* second;
        bool secondBold;
    };

    // settingChanged is the edited setting's changed event (any thread).
    CGUISetupDialogBase(Core::ICapture& skinCapture, Core::IEventProvider& settingChanged, int columnSpacing);

    // Set by the derived constructor before it publishes its values.
    void SetLearner(std::unique_ptr<CMIDILearnerBase> learner) { m_learner = std::move(learner); }
    // Publishes a value under the name; it follows the relayed setting events unless it brings
    // its own provider (the learner's).
    void Publish(const char* name, std::unique_ptr<DataModel::ICaptureParam> value);
    [[nodiscard]] Core::IEventProvider* GetRelay() { return m_relay.get(); }

    [[nodiscard]] virtual std::string MakeTitle() const = 0;
    // Fills the table's two rows with the helpers below.
    virtual void BuildTable(Layout::CTableLayoutCell& table) = 0;

    void AddHeaderRow(Layout::CTableLayoutCell& table, const std::vector<SHeader>& headers);
    void AddEmptyCells(Layout::CTableLayoutCell& table, int count);
    // Each finds the published value of the name and leaves the cell out when there is none.
    void AddCheckBox(Layout::CTableLayoutCell& table, const char* name, bool buttonStyle, const char* title, int width);
    void AddDropDown(Layout::CTableLayoutCell& table, const char* name, int width);
    void AddTextBox(Layout::CTableLayoutCell& table, const char* name, int width);
    void AddValueField(Layout::CTableLayoutCell& table, const char* name, int minWidth);

private:
    void CaptureSkin() { m_skinCapture.BeginCapture(); }
    void ReleaseSkin() { m_skinCapture.EndCapture(); }
    void NotifyChange() { m_changeEvent.Notify(); }
    // The published value of the name with its capture events relayed, or null (logged).
    DataModel::ICaptureParam* BindValue(const char* name);
    // The value's capture events run the capture and changed commands, and the release command.
    void Relay(DataModel::ICaptureParam& value);
    void RemoveRelays();

    Core::ICapture& m_skinCapture;
    std::unique_ptr<CMIDILearnerBase> m_learner;
    std::unique_ptr<DataModel::CEventProviderProxy> m_relay;
    std::unique_ptr<AppEngine::CSkinModel> m_model;
    Graphics::C2DEmptyGraphics m_rootGraphics{true, false};
    GUI::LightWidgets::CGraphicsLightWidget m_root{&m_rootGraphics, 0};
    GUI::CLightWidgetAdapter m_host{&m_root, 0};
    CSettingsControlKit m_kit;
    std::vector<DataModel::ICaptureParam*> m_relayed;
    Core::TCommand<CGUISetupDialogBase> m_captureCommand{this, &CGUISetupDialogBase::CaptureSkin};
    Core::TCommand<CGUISetupDialogBase> m_releaseCommand{this, &CGUISetupDialogBase::ReleaseSkin};
    Core::TCommand<CGUISetupDialogBase> m_changedCommand{this, &CGUISetupDialogBase::NotifyChange};
    Core::CEventProvider m_changeEvent;
    int m_columnSpacing;
};

} // namespace Vesk::Audio::Plugin
