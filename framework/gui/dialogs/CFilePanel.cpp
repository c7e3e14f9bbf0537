/*
 * Builds the file panel's controls, keeps folder, filter and typed name in step, and turns the
 * user's action into the answer of a modal run. Run resets the answer and blocks in RunPanelModal;
 * Choose and Cancel store the answer and then end the run. List and filter changes pass through
 * ShowFolderInList, while EnterFolder also records the folder in m_directory, against which typed
 * names are resolved.
 */
#include "framework/gui/dialogs/CFilePanel.h"
#include "framework/core/system/Paths.h"
#include "framework/gui/dialogs/ISystemPanelScript.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CLayoutOptions.h"
#include "framework/gui/layout/CWidgetLayoutCell.h"
#include <string>
#include <vector>

namespace Vesk::GUI::Dialogs {

namespace {
constexpr int kNameBoxWidth = 360;
constexpr int kRight = 2;
} // namespace

// The choose button and Return in the name box share one command, so both take the typed name. The
// list reports through lambdas that capture this, which is sound because the list is a member of
// the panel.
CFilePanel::CFilePanel(bool savePanel) : m_save(savePanel)
{
    m_nameBox.SetSize({kNameBoxWidth, m_nameBox.GetSize().height});
    m_cancelButton.SetText("Cancel");
    m_chooseButton.GetClickEvent().AddListenerRef(m_chooseCommand);
    m_cancelButton.GetClickEvent().AddListenerRef(m_cancelCommand);
    m_nameBox.GetReturnEvent().AddListenerRef(m_chooseCommand);
    m_filterList.GetSelectionChangedEvent().AddListenerRef(m_filterCommand);
    m_list.onEnterFolder = [this](const std::string& folder) { EnterFolder(folder); };
    m_list.onSelectFile = [this](const std::string& name) { m_nameValue.SetValue(name.c_str()); };
    m_list.onChooseFile = [this](const std::string& path) { Choose(path.c_str()); };
}

// The commands are declared after the controls and therefore destroyed before them. Removing the
// listeners here ensures that no control's event still refers to a command that is gone.
CFilePanel::~CFilePanel()
{
    GetDefaultButtonManager().RemoveAllButtons();
    Destroy();
    m_chooseButton.GetClickEvent().RemoveListenerRef(m_chooseCommand);
    m_cancelButton.GetClickEvent().RemoveListenerRef(m_cancelCommand);
    m_nameBox.GetReturnEvent().RemoveListenerRef(m_chooseCommand);
    m_filterList.GetSelectionChangedEvent().RemoveListenerRef(m_filterCommand);
}

bool CFilePanel::OnCreate(const IWindowCreateEvent& /*event*/)
{
    IWidget* content = PrepareContent();
    if (!content)
        return false;
    // The children must exist before LayOut arranges them, and the window is centred only after
    // that.
    CreateChildren(*content);
    LayOut(*content);
    m_nameBox.SetFocus(true);
    CenterOnScreen();
    return true;
}

void CFilePanel::CreateChildren(IWidget& content)
{
    m_folderText.GetTextValue().SetValue(m_directory.IsEmpty() ? "/" : m_directory.GetString());
    m_nameValue.SetValue(m_fileName.GetString());
    // Save panels say "Save", panels for folders alone "Choose", and the rest "Open".
    m_chooseButton.SetText(m_save ? "Save" : m_chooseFolders && !m_chooseFiles ? "Choose" : "Open");
    GetDefaultButtonManager().SetDefaultButton(&m_chooseButton);
    for (CWidget* child :
         std::initializer_list<CWidget*>{&m_folderAdapter, &m_list, &m_filterList, &m_nameBox, &m_cancelButton, &m_chooseButton})
        (void)child->CreateInWidget(&content);
    // The filters are filled before the folder is listed, because ShowFolderInList reads the
    // selected filter.
    FillFilters();
    (void)ShowFolderInList(m_directory.IsEmpty() ? "/" : m_directory.GetString());
}

// For the types xml and preset, item 0 is "*.xml *.preset" and item 1 "All Files"; without
// restrictions "All Files" is item 0. FilterExtensions depends on this order.
void CFilePanel::FillFilters()
{
    if (!m_allTypes) {
        std::string patterns;
        for (const Core::CCharString& type : m_types)
            patterns += std::string(patterns.empty() ? "" : " ") + "*." + (type.GetString() != nullptr ? type.GetString() : "");
        (void)m_filterList.AddItem(patterns.c_str());
    }
    (void)m_filterList.AddItem("All Files");
    m_filterList.SelectItem(0);
}

std::vector<std::string> CFilePanel::FilterExtensions() const
{
    std::vector<std::string> extensions;
    // An empty result lets every file through in the list. Item 0 stands for the allowed types
    // only when m_allTypes is false.
    if (m_allTypes || m_filterList.GetSelectedIndex() != 0)
        return extensions;
    for (const Core::CCharString& type : m_types)
        extensions.emplace_back(type.GetString() != nullptr ? type.GetString() : "");
    return extensions;
}

void CFilePanel::EnterFolder(const std::string& folder)
{
    // Stores the cleaned path that was really shown, not the one passed in, so typed names resolve
    // against the folder on screen.
    m_directory.SetString(ShowFolderInList(folder).c_str());
}

// Leaves m_directory alone, so a filter change can relist the current folder through it.
std::string CFilePanel::ShowFolderInList(const std::string& folder)
{
    Core::CCharString normalized(folder.empty() ? "/" : folder.c_str());
    System::NormalizePath(normalized);
    std::string shown = normalized.GetString() != nullptr ? normalized.GetString() : "/";
    // "/home/" becomes "/home", while the size test keeps "/" itself. The list needs this form:
    // going up from "/home/" would only cut the slash and stay in the same folder.
    while (shown.size() > 1 && shown.back() == '/')
        shown.pop_back();
    m_folderText.GetTextValue().SetValue(shown.c_str());
    m_list.ShowFolder(shown, FilterExtensions());
    return shown;
}

// The root cell is a local object, so the arrangement is worked out once, when the window is
// created.
void CFilePanel::LayOut(IWidget& content)
{
    CWidgetLayoutCell root(&content, 12, 12, 8, Layout::kVertical);
    (void)root.InsertChild(new CWidgetLayoutCell(&m_folderAdapter, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), 1);
    Layout::CLayoutOptions fullWidth;
    fullWidth.SetRelativeWidth(1.0);
    // The list sets the panel's width; the filter and the name box take it.
    (void)root.InsertChild(new CWidgetLayoutCell(&m_list, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), 1);
    (void)root.InsertChild(new CWidgetLayoutCell(&m_filterList, 0, 0, 0, Layout::kVertical), fullWidth, 1);
    (void)root.InsertChild(new CWidgetLayoutCell(&m_nameBox, 0, 0, 0, Layout::kVertical), fullWidth, 1);
    auto* buttons = new Layout::CGroupLayoutCell(0, 0, 0, 0, 8, Layout::kHorizontal);
    (void)buttons->InsertChild(new CWidgetLayoutCell(&m_cancelButton, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), 1);
    (void)buttons->InsertChild(new CWidgetLayoutCell(&m_chooseButton, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), 1);
    Layout::CLayoutOptions right;
    right.SetHAlign(kRight);
    (void)root.InsertChild(buttons, right, 1);
    root.SetAutoWidth(true);
    root.SetAutoHeight(true);
    root.UpdateSize();
    root.Arrange({0.0, 0.0}, {0, 0});
}

// An empty box does nothing. "a.xml" typed in "/music" gives "/music/a.xml", while an absolute
// path is used without the panel's folder.
void CFilePanel::ChooseTypedName()
{
    const char* typed = m_nameValue.GetValue();
    if (!typed || !*typed)
        return;
    Core::CCharString path(typed);
    if (!System::IsAbsolutePath(typed)) {
        path.SetString(m_directory.IsEmpty() ? "/" : m_directory.GetString());
        System::AppendPathComponent(path, typed);
    }
    System::NormalizePath(path);
    // A folder typed into an open panel that chooses files is entered.
    if (!m_save && m_chooseFiles && !m_chooseFolders && System::IsDirectory(path.GetString())) {
        // Emptied because the typed folder name would otherwise be resolved again inside the
        // folder just entered: "sub" would next mean "sub/sub".
        m_nameValue.SetValue("");
        EnterFolder(path.GetString());
        return;
    }
    Choose(path.GetString());
}

// Copies the list, so the caller's vector need not outlive the call. Null also clears the types of
// an earlier run.
void CFilePanel::SetAllowedFileTypes(const std::vector<Core::CCharString>* types)
{
    m_allTypes = types == nullptr;
    m_types = types ? *types : std::vector<Core::CCharString>{};
}

int CFilePanel::RunModalForDirectory(const char* folder, const char* file, const std::vector<Core::CCharString>* types)
{
    SetAllowedFileTypes(types);
    return Run(folder, file);
}

// Keeps the types last set, whereas the overload with a types argument replaces them.
int CFilePanel::RunModalForDirectory(const char* folder, const char* file)
{
    return Run(folder, file);
}

int CFilePanel::Run(const char* folder, const char* file)
{
    // A null folder leaves m_directory at the folder last entered, but a null file name clears the
    // old one.
    if (folder)
        m_directory.SetString(folder);
    m_fileName.SetString(file ? file : "");
    // Reset before the modal run, so a window closed without Choose answers 0 and leaves no path
    // from an earlier run.
    m_chosen.Clear();
    m_answer = 0;
    if (!RunPanelModal())
        return 0;
    return m_answer;
}

// Ignored unless the panel is running, so a late call cannot alter a finished answer. Path and
// answer are stored before EndRun because Run reads m_answer once the modal run returns.
void CFilePanel::Choose(const char* path)
{
    if (!IsRunning())
        return;
    m_chosen.SetString(path ? path : "");
    m_answer = 1;
    EndRun();
}

void CFilePanel::Cancel()
{
    if (!IsRunning())
        return;
    m_answer = 0;
    EndRun();
}

// The script receives the panel itself, so it can read the settings and answer through the public
// Choose and Cancel.
void CFilePanel::HandToScript(ISystemPanelScript& script)
{
    script.RunFilePanel(*this);
}

} // namespace Vesk::GUI::Dialogs
