#pragma once
// The modal window behind a slot's "Audio I/O...": it edits a working copy of the slot's IO map
// (how many plug-in inputs and outputs are used, which slot channel feeds each used input and
// receives each used output, whether unused channels are muted). Every edit goes into the copy at
// once; the window never touches the slot. The caller copies the map, sets the title, runs the
// window and applies the copy only after an accepted run. The content is built each time the
// native window opens and taken down when it closes; the controls belong to the window object,
// so a window may run again. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/appengine/widgets/CGUISysParamCheckBox.h"
#include "framework/appengine/widgets/CGUISysParamDropDownList.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/TAsyncCommand.h"
#include "framework/datamodel/DefaultGetValueConverter.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/gui/controls/CButton.h"
#include "framework/gui/controls/CDropDownList.h"
#include "framework/gui/dialogs/CToolkitDialog.h"

namespace Vesk::Audio::DSP {
class CProcessorIOMap;
}

namespace Vesk::Audio::Plugin {
class IAudioProcessor;
}

namespace Vesk::Layout {
class CGroupLayoutCell;
class ILayoutCell;
} // namespace Vesk::Layout

namespace Vesk::GUI {
class CWidgetLayoutCell;
}

namespace Vesk::Audio::PluginHost {

class CAudioPluginIOWindow : public GUI::Dialogs::CToolkitDialog {
public:
    // Neither the map nor the processor is owned; both outlive the window. The slot channel
    // counts are what each channel chooser offers.
    CAudioPluginIOWindow(DSP::CProcessorIOMap* ioMap, Plugin::IAudioProcessor* processor, int32_t slotInputChannels,
                         int32_t slotOutputChannels);
    ~CAudioPluginIOWindow() override;
    CAudioPluginIOWindow(const CAudioPluginIOWindow&) = delete;
    CAudioPluginIOWindow& operator=(const CAudioPluginIOWindow&) = delete;

    // Opens the window owned by the parent's window (a free window without parent), centred, and
    // runs it until it closes. True only when "Ok" closed it; false at once when the parent has
    // no native window.
    [[nodiscard]] bool RunModal(GUI::IWidget* parent);

    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

    // What the content shows (for the window's own tests and tools).
    [[nodiscard]] DataModel::GUIWidgets::CGUISysParamDropDownList& GetInputCountList() { return m_inputCountList; }
    [[nodiscard]] DataModel::GUIWidgets::CGUISysParamDropDownList& GetOutputCountList() { return m_outputCountList; }
    [[nodiscard]] DataModel::GUIWidgets::CGUISysParamCheckBox& GetMuteBox() { return m_muteBox; }
    [[nodiscard]] GUI::Widgets::CDropDownList& GetChannelChooser(bool input, int index);
    [[nodiscard]] int GetChannelRowsCount(bool input) const;
    // Null while the content does not exist.
    [[nodiscard]] Layout::ILayoutCell* GetHeaderCell(bool input) const { return input ? m_inputsHeader : m_outputsHeader; }
    [[nodiscard]] Layout::ILayoutCell* GetRowCell(bool input, int index) const;
    // The texts of the content in building order.
    [[nodiscard]] const std::vector<std::string>& GetTexts() const { return m_texts; }
    [[nodiscard]] GUI::Widgets::CButton& GetOkButton() { return m_okButton; }
    [[nodiscard]] GUI::Widgets::CButton& GetCancelButton() { return m_cancelButton; }

private:
    using CIntField =
        DataModel::TCaptureValueWrapper<DSP::CProcessorIOMap, DataModel::Objects::IConstParamInfo, DataModel::Objects::CParamInfo,
                                        int32_t, int32_t, DataModel::DefaultGetValueConverter<int32_t, double, int32_t>>;
    using CBoolField =
        DataModel::TCaptureValueWrapper<DSP::CProcessorIOMap, DataModel::Objects::IConstParamInfo, DataModel::Objects::CParamInfo,
                                        bool, bool, DataModel::DefaultGetValueConverter<bool, double, bool>>;

    // Runs the chooser handler of one row with its index.
    class CRowCommand : public Core::ICommand {
    public:
        CRowCommand(CAudioPluginIOWindow& window, bool input, int index) : m_window(window), m_input(input), m_index(index) {}
        void Execute() override;

    private:
        CAudioPluginIOWindow& m_window;
        bool m_input;
        int m_index;
    };

    // One side's controls and the cells of its rows while the content exists.
    struct CSide {
        std::vector<std::unique_ptr<GUI::Widgets::CDropDownList>> choosers;
        std::vector<std::unique_ptr<CRowCommand>> commands;
        std::vector<Layout::ILayoutCell*> rows;
    };

    // Content building steps.
    void AddCountRow(Layout::CGroupLayoutCell& column, bool input);
    void AddChannelsArea(Layout::CGroupLayoutCell& column);
    Layout::CGroupLayoutCell* NewChannelsColumn(bool input);
    void AddMuteRow(Layout::CGroupLayoutCell& column);
    void AddButtonsRow(Layout::CGroupLayoutCell& column);
    // A text sized to it (width 0) or of the given width, in its own adapter.
    GUI::CWidgetLayoutCell* NewText(const char* text, int width);
    GUI::CWidgetLayoutCell* NewWidgetCell(GUI::IWidget& widget, int width);
    void TearDownContent();

    void RefreshChannelRows();
    void RefreshSide(bool input);
    void OnChannelChosen(bool input, int index);
    void OnOk();
    void OnCancel();
    [[nodiscard]] CSide& Side(bool input) { return input ? m_inputs : m_outputs; }
    [[nodiscard]] const CSide& Side(bool input) const { return input ? m_inputs : m_outputs; }

    DSP::CProcessorIOMap* m_ioMap;
    Plugin::IAudioProcessor* m_processor;
    int32_t m_slotInputChannels;
    int32_t m_slotOutputChannels;
    std::unique_ptr<GUI::CWidgetLayoutCell> m_rootCell;
    std::vector<std::unique_ptr<GUI::IWidget>> m_createdWidgets;
    std::vector<std::string> m_texts;
    CIntField m_inputCount;
    CIntField m_outputCount;
    CBoolField m_mute;
    Core::TCommand<CAudioPluginIOWindow> m_inputCountListener{this, &CAudioPluginIOWindow::RefreshChannelRows};
    Core::TCommand<CAudioPluginIOWindow> m_outputCountListener{this, &CAudioPluginIOWindow::RefreshChannelRows};
    System::TAsyncCommand<CAudioPluginIOWindow> m_okCommand;
    System::TAsyncCommand<CAudioPluginIOWindow> m_cancelCommand;
    DataModel::GUIWidgets::CGUISysParamDropDownList m_inputCountList;
    DataModel::GUIWidgets::CGUISysParamDropDownList m_outputCountList;
    DataModel::GUIWidgets::CGUISysParamCheckBox m_muteBox;
    GUI::Widgets::CButton m_okButton;
    GUI::Widgets::CButton m_cancelButton;
    bool m_accepted = false;
    bool m_updating = false;
    Layout::ILayoutCell* m_inputsHeader = nullptr;
    Layout::ILayoutCell* m_outputsHeader = nullptr;
    CSide m_inputs;
    CSide m_outputs;
};

} // namespace Vesk::Audio::PluginHost
