#pragma once
// This platform's file and folder panel: open or save, files and/or folders, a starting folder and
// file name, the allowed file extensions. Its modal run answers 1 when a path was chosen (read it
// with GetFilename) and 0 when the panel was cancelled or closed. A person browses the folders in
// its list (the folder's sub-folders and the files the filter shows; a second click enters a
// folder or chooses a file), picks the filter (the allowed types or every file), or types a name
// (or a whole path) into its edit box and presses Return or the choose button. Main thread.
#include "framework/core/core/CCharString.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CCaptureText.h"
#include "framework/gui/controls/CButton.h"
#include "framework/gui/controls/CDropDownList.h"
#include "framework/gui/controls/CTextEditBoxBase.h"
#include "framework/gui/dialogs/CFileBrowserList.h"
#include "framework/gui/dialogs/CSystemPanel.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/light/CTextLightWidget.h"
#include <vector>

namespace Vesk::GUI::Dialogs {

class CFilePanel : public CSystemPanel {
public:
    // A save panel asks for a new name; an open panel chooses an existing file or folder.
    explicit CFilePanel(bool savePanel);
    ~CFilePanel() override;

    bool OnCreate(const IWindowCreateEvent& event) override;

    [[nodiscard]] bool IsSavePanel() const { return m_save; }
    void SetTreatsFilePackagesAsDirectories(bool treat) { m_packagesAsFolders = treat; }
    [[nodiscard]] bool GetTreatsFilePackagesAsDirectories() const { return m_packagesAsFolders; }
    void SetCanChooseDirectories(bool can) { m_chooseFolders = can; }
    [[nodiscard]] bool GetCanChooseDirectories() const { return m_chooseFolders; }
    void SetCanChooseFiles(bool can) { m_chooseFiles = can; }
    [[nodiscard]] bool GetCanChooseFiles() const { return m_chooseFiles; }
    // Null allows every file.
    void SetAllowedFileTypes(const std::vector<Core::CCharString>* types);
    [[nodiscard]] bool AllowsAllFileTypes() const { return m_allTypes; }
    [[nodiscard]] const std::vector<Core::CCharString>& GetAllowedFileTypes() const { return m_types; }

    // Runs the panel in the folder (null: the last one) with the file name (null: none) and, for
    // an open panel, the allowed types (null: every file). 1 when a path was chosen, else 0.
    int RunModalForDirectory(const char* folder, const char* file, const std::vector<Core::CCharString>* types);
    int RunModalForDirectory(const char* folder, const char* file);
    [[nodiscard]] const char* GetDirectory() const { return m_directory.GetString(); }
    [[nodiscard]] const char* GetFileName() const { return m_fileName.GetString(); }
    // The chosen path ("" before a choice).
    [[nodiscard]] const char* GetFilename() const { return m_chosen.GetString(); }

    // The user's answers while the panel runs: choose a path (ends the run with 1) or cancel
    // (ends it with 0). Closing the window cancels as well.
    void Choose(const char* path);
    void Cancel();
    // The name box's text, or the path typed into it, in the folder shown.
    void ChooseTypedName();

    [[nodiscard]] DataModel::CCaptureText& GetNameValue() { return m_nameValue; }
    [[nodiscard]] CFileBrowserList& GetList() { return m_list; }
    [[nodiscard]] Widgets::CDropDownList& GetFilterList() { return m_filterList; }
    // The panel's folder from now on, shown in the list and above it.
    void EnterFolder(const std::string& folder);
    [[nodiscard]] Widgets::CButton& GetChooseButton() { return m_chooseButton; }
    [[nodiscard]] Widgets::CButton& GetCancelButton() { return m_cancelButton; }

protected:
    void HandToScript(ISystemPanelScript& script) override;

private:
    int Run(const char* folder, const char* file);
    void CreateChildren(IWidget& content);
    void LayOut(IWidget& content);
    void FillFilters();
    // The extensions the chosen filter lets through (empty: every file).
    [[nodiscard]] std::vector<std::string> FilterExtensions() const;
    void OnFilterChanged() { (void)ShowFolderInList(m_list.GetFolder()); }
    // Lists the folder (normalised) and shows it above the list; answers the folder shown.
    std::string ShowFolderInList(const std::string& folder);

    Core::CCharString m_directory;
    Core::CCharString m_fileName;
    Core::CCharString m_chosen;
    std::vector<Core::CCharString> m_types;
    bool m_allTypes = true;
    bool m_save;
    bool m_packagesAsFolders = false;
    bool m_chooseFolders = false;
    bool m_chooseFiles = true;
    int m_answer = 0;
    LightWidgets::CTextLightWidget m_folderText{true, true};
    CLightWidgetAdapter m_folderAdapter{&m_folderText, 0};
    DataModel::CCaptureText m_nameValue;
    Widgets::CTextEditBoxBase m_nameBox{m_nameValue};
    Widgets::CButton m_chooseButton;
    Widgets::CButton m_cancelButton;
    CFileBrowserList m_list;
    Widgets::CDropDownList m_filterList;
    Core::TCommand<CFilePanel> m_filterCommand{this, &CFilePanel::OnFilterChanged};
    Core::TCommand<CFilePanel> m_chooseCommand{this, &CFilePanel::ChooseTypedName};
    Core::TCommand<CFilePanel> m_cancelCommand{this, &CFilePanel::Cancel};
};

} // namespace Vesk::GUI::Dialogs
