/*
 * Splits the input and output settings into pages when the dialog is constructed, and puts those
 * pages into tabs each time the window is created. Creation sizes the content, lays out the tab
 * view and buttons, then adds the tabs in the order General, input pages, output pages, which the
 * tab selection counts on. The pages belong to the dialog and not to the window, so they outlast
 * the window and go in the destructor. Ok and Cancel both end in Close, which records the answer
 * that Run returns once the modal loop is over.
 */
#include "audio/plugin/settingsgui/CPluginSettingsDialog.h"

#include <algorithm>

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/gui/windows/WindowStyle.h"

namespace Vesk::Audio::Plugin {

namespace {

using namespace SettingsValues;

// Titled, closable and resizable, without a minimise button.
constexpr int kWindowStyle = GUI::WindowStyle::kTitled | GUI::WindowStyle::kClosable | GUI::WindowStyle::kResizable |
                             GUI::WindowStyle::kResizableWithoutZoom;
constexpr int kMargin = 4;
constexpr int kButtonSpacing = 10;
// The room for the scroll bars beside the pages: more when there are output pages, whose extra
// column makes them wider.
constexpr int kScrollRoomWithOutputs = 35;
constexpr int kScrollRoom = 15;

} // namespace

int CPluginSettingsDialog::PagesFor(int count)
{
    if (count <= 0)
        return 0;
    // Adding 20 before the division lets a page run a little over: 43 rows give 63 / 32 = 1 page,
    // 44 rows give 64 / 32 = 2. The maximum covers 1 to 11 rows, where the division gives 0.
    return std::max(1, (count + 20) / kRowsPerPage);
}

// The eight tabs are shared in proportion; rounding may leave a non-empty side without a page
// (16 and 1 give 8 and 0) or one tab too many (9 and 7 give 5 and 4): each non-empty side keeps a
// page and the larger side gives up the excess.
CPluginSettingsDialog::SPaging CPluginSettingsDialog::CountPages(int inputCount, int outputCount)
{
    SPaging paging{PagesFor(inputCount), PagesFor(outputCount)};
    const int total = paging.inputPages + paging.outputPages;
    if (total <= kMaxMIDITabs)
        return paging;
    // For 300 inputs and 100 outputs the pages are 10 and 3, so the scale is 8 / 13 and rounding
    // gives 6 and 2.
    const double scale = static_cast<double>(kMaxMIDITabs) / total;
    paging.inputPages = static_cast<int>(paging.inputPages * scale + 0.5);
    paging.outputPages = static_cast<int>(paging.outputPages * scale + 0.5);
    if (inputCount > 0)
        paging.inputPages = std::max(paging.inputPages, 1);
    if (outputCount > 0)
        paging.outputPages = std::max(paging.outputPages, 1);
    // This runs after the minimum of one page is applied, since that can push the sum over the
    // limit again: 8 and 0 become 8 and 1, then 7 and 1. On a tie the input side gives way. With a
    // sum above eight the larger side has at least five pages, so it cannot drop to zero here.
    while (paging.inputPages + paging.outputPages > kMaxMIDITabs) {
        int& larger = paging.inputPages >= paging.outputPages ? paging.inputPages : paging.outputPages;
        --larger;
    }
    return paging;
}

std::string CPluginSettingsDialog::TabLabel(bool output, int page, int pageCount)
{
    if (page == 0)
        return output ? "Control Output" : "Control Input";
    return std::string(output ? "Out (" : "In (") + std::to_string(page + 1) + "/" + std::to_string(pageCount) + ")";
}

CPluginSettingsDialog::CPluginSettingsDialog(IConstMIDICCMessage& message, DataModel::CCaptureText& skinPath,
                                             const CConstParamList& inputParams, CSettingList& inputSettings,
                                             const CConstParamList& outputParams, CSettingList& outputSettings,
                                             CDoubleValue* refreshRate, CBoolValue* useGlobalSkin, CBoolValue* useGlobalInputs,
                                             CBoolValue* useGlobalOutputs, CBoolValue* sendMIDIOut)
    : CToolkitDialog(kWindowStyle, false), m_general(skinPath, useGlobalSkin, refreshRate),
      m_hasRefreshRate(refreshRate != nullptr)
{
    // Paging follows the number of settings, not of parameters.
    const SPaging paging = CountPages(inputSettings.GetCount(), outputSettings.GetCount());
    MakePages(false, paging.inputPages, message, inputParams, inputSettings, useGlobalInputs, sendMIDIOut);
    MakePages(true, paging.outputPages, message, outputParams, outputSettings, useGlobalOutputs, nullptr);
    SetCloseOnEscape(true);
}

CPluginSettingsDialog::~CPluginSettingsDialog()
{
    // The window goes first, while the pages, buttons and commands that OnDestroy and the click
    // events refer to still exist. The listeners are then taken off before the commands are freed.
    Destroy();
    if (m_okCommand)
        m_okButton.GetClickEvent().RemoveListenerRef(*m_okCommand);
    if (m_cancelCommand)
        m_cancelButton.GetClickEvent().RemoveListenerRef(*m_cancelCommand);
    m_inputPages.clear();
    m_outputPages.clear();
}

void CPluginSettingsDialog::MakePages(bool output, int pageCount, IConstMIDICCMessage& message, const CConstParamList& params,
                                      CSettingList& settings, CBoolValue* useGlobal, CBoolValue* sendMIDIOut)
{
    std::vector<std::unique_ptr<CMIDICCSettingsPane>>& pages = output ? m_outputPages : m_inputPages;
    if (pageCount <= 0)
        return;
    const int count = settings.GetCount();
    // The early return above keeps this from dividing by zero. The remainder goes to the last
    // page, whose row count of -1 means all rows to the end: 100 settings on 3 pages start at 0,
    // 33 and 66 and hold 33, 33 and 34 rows.
    const int rowsPerPage = count / pageCount;
    for (int page = 0; page < pageCount; ++page) {
        const bool last = page == pageCount - 1;
        auto pane = std::make_unique<CMIDICCSettingsPane>(message, params, settings, useGlobal, page * rowsPerPage,
                                                          last ? -1 : rowsPerPage);
        if (output)
            pane->SetOutputPage();
        else
            pane->SetSendMIDIOutValue(sendMIDIOut);
        pages.push_back(std::move(pane));
    }
}

void CPluginSettingsDialog::SelectInitialTab(int index)
{
    if (index < 0)
        return;
    // Without a General tab the positions shift down by one, so index 1 selects tab 0, and index 0
    // also stays at tab 0.
    m_tabs.SelectTab(!HasGeneralTab() && index > 0 ? index - 1 : index);
}

bool CPluginSettingsDialog::Run()
{
    // Reset on each run, so that an earlier Ok cannot be returned when the window closes without
    // going through Close.
    m_accepted = false;
    RunModal();
    return m_accepted;
}

bool CPluginSettingsDialog::Serialize(Serialization::IWriteDataStream& stream) const
{
    const std::int32_t version = 0;
    const std::int32_t tab = const_cast<GUI::Widgets::CTabWidget&>(m_tabs).GetSelectedTab();
    // Both writes are attempted even if the first fails; the result is true only when both
    // succeeded.
    const bool wroteVersion = stream.WriteInt("v", version);
    const bool wroteTab = stream.WriteInt("tab", tab);
    return wroteVersion && wroteTab;
}

bool CPluginSettingsDialog::DeSerialize(const Serialization::IReadDataStream& stream)
{
    std::int32_t version = 0;
    std::int32_t tab = 0;
    const bool readVersion = stream.ReadInt("v", version);
    const bool readTab = stream.ReadInt("tab", tab);
    if (!readVersion || !readTab)
        return false;
    // The stored number is a plain tab position, without the General shift of SelectInitialTab.
    // The tabs must already have been added, so this belongs after creation.
    m_tabs.SelectTab(tab);
    return true;
}

bool CPluginSettingsDialog::OnCreate(const GUI::IWindowCreateEvent& /*event*/)
{
    GUI::IWidget* content = PrepareContent();
    if (content == nullptr)
        return false;
    const int room = m_outputPages.empty() ? kScrollRoom : kScrollRoomWithOutputs;
    const Core::C2DSize size{kPageWidth + room, kPageHeight};
    SetSize(size);
    GetContentWidget().SetSize(size);
    (void)m_tabs.CreateInWidget(content);
    (void)m_okButton.CreateInWidget(content);
    (void)m_cancelButton.CreateInWidget(content);
    m_okButton.SetText("Ok");
    m_cancelButton.SetText("Cancel");
    // The order matters: LayOut gives the tab view its size, and AddTabs derives the page size
    // from it.
    LayOut(*content);
    AddTabs();
    // The commands are made and registered once only, so creating the window again does not make a
    // click fire twice.
    if (!m_okCommand) {
        m_okCommand = std::make_unique<Core::TCommand<CPluginSettingsDialog>>(this, &CPluginSettingsDialog::OnOk);
        m_cancelCommand = std::make_unique<Core::TCommand<CPluginSettingsDialog>>(this, &CPluginSettingsDialog::OnCancel);
        m_okButton.GetClickEvent().AddListenerRef(*m_okCommand);
        m_cancelButton.GetClickEvent().AddListenerRef(*m_cancelCommand);
    }
    return true;
}

// The tab view fills the window above a row of Ok and Cancel at the bottom right.
void CPluginSettingsDialog::LayOut(GUI::IWidget& content)
{
    const Core::C2DSize size = content.GetSize();
    const Core::C2DSize ok = m_okButton.GetSize();
    const Core::C2DSize cancel = m_cancelButton.GetSize();
    const int buttonHeight = std::max(ok.height, cancel.height);
    // Positions are worked out from the bottom up. With a height of 600 and buttons 24 high, the
    // buttons start at 572 and the tab view spans 4 to 568, leaving one margin between them.
    const int buttonTop = size.height - kMargin - buttonHeight;
    (void)m_cancelButton.SetPosition({size.width - kMargin - cancel.width, buttonTop});
    (void)m_okButton.SetPosition({size.width - kMargin - cancel.width - kButtonSpacing - ok.width, buttonTop});
    (void)m_tabs.SetPosition({kMargin, kMargin});
    m_tabs.SetSize({size.width - 2 * kMargin, buttonTop - kMargin - kMargin});
}

void CPluginSettingsDialog::AddTabs()
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    m_tabs.GetContentInsets(left, top, right, bottom);
    const Core::C2DSize tabSize = m_tabs.GetSize();
    const Core::C2DSize pageSize{tabSize.width - left - right, tabSize.height - top - bottom};
    // Tabs are added anew at each creation, so the labels start empty and stay in step with the
    // tabs.
    m_labels.clear();
    auto add = [&](GUI::CWidget& page, const std::string& label) {
        page.SetSize(pageSize);
        m_tabs.AddTab(&page, label.c_str());
        m_labels.push_back(label);
    };
    // Whether there is a General tab is settled here, so the skin selection must be switched
    // before the window is created.
    if (HasGeneralTab())
        add(m_general, "General");
    for (const bool output : {false, true}) {
        const std::vector<std::unique_ptr<CMIDICCSettingsPane>>& pages = output ? m_outputPages : m_inputPages;
        for (std::size_t page = 0; page < pages.size(); ++page)
            if (pages[page])
                add(*pages[page], TabLabel(output, static_cast<int>(page), static_cast<int>(pages.size())));
    }
}

void CPluginSettingsDialog::OnDestroy(const GUI::IEvent& event)
{
    // The pages are destroyed and taken out of the tab view before the tab view itself goes. Only
    // their widgets go here; the page objects stay until the destructor.
    for (const auto& page : m_inputPages)
        page->Destroy();
    for (const auto& page : m_outputPages)
        page->Destroy();
    m_general.Destroy();
    m_tabs.RemoveAllTabs();
    m_tabs.Destroy();
    m_okButton.Destroy();
    m_cancelButton.Destroy();
    CWidgetEventsTarget::OnDestroy(event);
}

void CPluginSettingsDialog::Close(bool accepted)
{
    // Stored before Destroy, so the answer is in place by the time the modal loop ends and Run
    // reads it.
    m_accepted = accepted;
    Destroy();
}

} // namespace Vesk::Audio::Plugin
