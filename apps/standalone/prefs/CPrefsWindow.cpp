/*
 * Runs the preferences dialog: the tabs, panes and button are members that survive closing, while
 * their views are created at each opening and destroyed at each close. Open leads to OnCreate,
 * which builds the tabs and sizes the window around them. Ok goes through a posted command to
 * OnOk, and closing ends in OnDestroy, which takes the content down and then saves the setup file.
 */
#include "apps/standalone/prefs/CPrefsWindow.h"

#include <algorithm>

#include "audio/plugin/IPackageInfo.h"
#include "audio/plugin/paths/DataFolders.h"
#include "framework/core/core/Align.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CLayoutOptions.h"
#include "framework/gui/layout/CWidgetLayoutCell.h"
#include "framework/gui/windows/WindowStyle.h"

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;

namespace {

// Titled with a close button, neither resizable nor miniaturisable.
constexpr int kWindowStyle = GUI::WindowStyle::kTitled | GUI::WindowStyle::kClosable;
// The smallest tab page: the MIDI panes scroll inside the area the General pane needs.
constexpr int kMinPageWidth = 440;
constexpr int kMinPageHeight = 300;
constexpr int kOkButtonWidth = 80;
constexpr int kOkButtonHeight = 24;

} // namespace

// Runs the window's "Ok" once the click that posted it has been handled, unless the window has
// gone meanwhile.
class CPrefsWindow::CPostedOk : public Core::ICommand {
public:
    explicit CPostedOk(std::weak_ptr<CPrefsWindow*> window) : m_window(std::move(window)) {}
    void Execute() override
    {
        if (const auto window = m_window.lock())
            (*window)->OnOk();
    }

private:
    // What is shared is a cell holding the window's address, not the window itself: locking it
    // tells whether that cell still exists but does not keep the window alive.
    std::weak_ptr<CPrefsWindow*> m_window;
};

CPrefsWindow::CPrefsWindow(CAudioMIDIEngine& engine, const Audio::Plugin::IPackageInfo* package,
                           Audio::Plugin::IConstMIDICCMessage* messages)
    : CPrefsWindow(engine, MakeSetupFilePath(package), messages)
{
}

CPrefsWindow::CPrefsWindow(CAudioMIDIEngine& engine, std::string setupFilePath, Audio::Plugin::IConstMIDICCMessage* messages)
    : CToolkitDialog(kWindowStyle, false), m_engine(engine), m_setupFilePath(std::move(setupFilePath)),
      m_general(engine, messages), m_midiInputs(engine, false), m_midiOutputs(engine, true)
{
    GetDefaultButtonManager().AddButton(&m_okButton);
    m_okButton.GetClickEvent().AddListenerRef(m_okCommand);
    SetCloseOnEscape(true);
}

CPrefsWindow::~CPrefsWindow()
{
    // Dropping m_self first makes a CPostedOk that is still queued find nothing to call.
    m_self.reset();
    GetDefaultButtonManager().RemoveAllButtons();
    // Called here rather than left to a base destructor, where this class's OnDestroy would no
    // longer be the override in force.
    Destroy();
    m_rootCell.reset();
    m_okButton.GetClickEvent().RemoveListenerRef(m_okCommand);
}

std::string CPrefsWindow::MakeSetupFilePath(const Audio::Plugin::IPackageInfo* package)
{
    const char* vendor = package != nullptr ? package->GetVendor() : nullptr;
    // No package, no vendor and an empty vendor all fall back to the default one.
    if (vendor == nullptr || *vendor == '\0')
        vendor = Audio::Plugin::kDefaultVendor;
    const Core::CCharString folder = Audio::Plugin::GetUserPreferencesFolder(vendor, true);
    std::string path = folder.GetString() != nullptr ? folder.GetString() : "";
    // "Prefs" and "Prefs/" both become "Prefs/" before the file name. An empty folder gets no
    // slash, which leaves a bare file name instead of a path from the root.
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + kSetupFileName;
}

void CPrefsWindow::Open()
{
    if (!IsCreated()) {
        // A failed creation leaves the window uncreated, so the next call tries again; a window
        // already open is only raised.
        if (!CreateNative(nullptr))
            return;
        CenterOnScreen();
        Show(true);
    }
    BringToFront();
}

bool CPrefsWindow::OnCreate(const GUI::IWindowCreateEvent& event)
{
    (void)CWidgetEventsTarget::OnCreate(event);
    if (PrepareContent() == nullptr)
        return false;
    CreateContent();
    return true;
}

void CPrefsWindow::CreateContent()
{
    // Adding the first tab selects it: the choice of the last opening is read before.
    const int remembered = m_tabs.GetSelectedTab();
    GUI::IWidget& content = GetContentWidget();
    (void)m_tabs.CreateInWidget(&content);
    m_tabs.AddTab(&m_general, "General");
    m_tabs.AddTab(&m_midiInputs, "MIDI In");
    m_tabs.AddTab(&m_midiOutputs, "MIDI Out");
    // A remembered index of 2 reopens "MIDI Out"; a negative one gives "General".
    m_tabs.SelectTab(remembered >= 0 ? remembered : 0);
    (void)m_okButton.CreateInWidget(&content);
    m_okButton.SetText("Ok");
    m_okButton.SetSize({kOkButtonWidth, kOkButtonHeight});
    GetDefaultButtonManager().SetDefaultButton(&m_okButton);
    // Comes after the tabs are added and the button is sized, because the layout measures both.
    LayOut();
    SetTitle(kTitle);
}

void CPrefsWindow::LayOut()
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    m_tabs.GetContentInsets(left, top, right, bottom);
    const Core::C2DSize general = m_general.GetContentSize();
    // Each side is raised on its own: a General pane of 400 x 350 gives a page of 440 x 350, and
    // insets of 5 at left and right then make the tab widget 450 wide.
    const Core::C2DSize page{std::max(general.width, kMinPageWidth), std::max(general.height, kMinPageHeight)};
    m_tabs.SetSize({page.width + left + right, page.height + top + bottom});

    m_rootCell = std::make_unique<GUI::CWidgetLayoutCell>(&GetContentWidget(), 4, 4, 4, Layout::kVertical);
    (void)m_rootCell->InsertChild(new GUI::CWidgetLayoutCell(&m_tabs, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), 1);
    Layout::CLayoutOptions atRight;
    atRight.SetHAlign(Core::Align::kRight);
    (void)m_rootCell->InsertChild(new GUI::CWidgetLayoutCell(&m_okButton, 0, 0, 0, Layout::kVertical), atRight, 1);
    m_rootCell->SetAutoWidth(true);
    m_rootCell->SetAutoHeight(true);
    m_rootCell->UpdateSize();
    m_rootCell->Arrange({0.0, 0.0}, {0, 0});
}

// OnOk destroys the Ok button's view, which must not happen inside that button's own click, so the
// call is queued.
void CPrefsWindow::PostOk()
{
    (void)GetThreadInvoker().Post(new CPostedOk(m_self), true);
}

void CPrefsWindow::OnOk()
{
    // A text box being edited commits its value when it loses the focus.
    m_okButton.SetFocus(true);
    // The setup file is written while the window is being destroyed, so the edited value has to be
    // committed before this call.
    Destroy();
}

void CPrefsWindow::OnDestroy(const GUI::IEvent& event)
{
    DestroyContent();
    CWidgetEventsTarget::OnDestroy(event);
    (void)SaveSetupFile();
}

void CPrefsWindow::DestroyContent()
{
    // The tab widget keeps the selected index for the next opening.
    (void)m_tabs.GetSelectedTab();
    // The cells refer to the tabs and the button, so they go before those views do. The panes are
    // only taken down, not deleted: CreateContent adds the same objects again.
    m_rootCell.reset();
    m_general.Destroy();
    m_midiInputs.Destroy();
    m_midiOutputs.Destroy();
    m_tabs.RemoveAllTabs();
    m_tabs.Destroy();
    m_okButton.Destroy();
}

} // namespace VeskExt::StandAlonePlugin
