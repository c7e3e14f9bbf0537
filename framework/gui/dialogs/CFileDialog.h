#pragma once
#include <string>
// The system file dialog: configured with setters, run with one call that returns when the user
// has decided. A chosen path is handed out as a new character array the caller deletes (delete[]).
// The chosen path is only text for the caller: nothing here opens or runs it.
// Main thread.
#include "framework/core/core/CCharString.h"
#include "framework/gui/dialogs/CFilePanel.h"
#include <memory>
#include <vector>

namespace Vesk::GUI::Dialogs {

class CFileDialog {
public:
    virtual ~CFileDialog();
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // Runs the panel. *path is set to null first; on a choice it receives the chosen path (with
    // the default extension added when the file name has no dot). The owner is not used here.
    [[nodiscard]] bool Run(void* owner, char** path);
    void SetTitle(const char* title);
    // Stored normalised; null empties the value.
    void SetDefaultFolder(const char* path);
    void SetDefaultPath(const char* path);
    // Adds the extensions of a ";"-separated list of patterns ("*.preset;*.xml"); a "*" or empty
    // pattern allows every file. The description is not shown on this platform.
    void SetFileTypes(const char* description, const char* filters);
    void SetDefaultExtension(const char* extension);
    void SetOpenBundles(bool open) { m_openBundles = open; }
    // Accepted and ignored on this platform.
    void SetOpenMode(bool /*open*/) {}

    // The allowed extensions; null allows every file.
    [[nodiscard]] const std::vector<Core::CCharString>* GetAllowedTypes() const { return m_allowedTypes.get(); }

protected:
    explicit CFileDialog(std::unique_ptr<CFilePanel> panel);
    // On the X11 back end without a panel script, the desktop's own chooser where one can be
    // reached: 1 chosen (into path), 0 cancelled, -1 none there (the toolkit's panel runs).
    [[nodiscard]] int RunDesktopChooser(Core::CCharString& path) const;
    // Runs the panel of the derived dialog; true when a path was chosen.
    [[nodiscard]] virtual bool RunPanel() = 0;
    [[nodiscard]] CFilePanel& GetPanel() { return *m_panel; }
    // The folder and the file name the panel starts with (null for none).
    void GetStartFolderAndFile(Core::CCharString& folder, Core::CCharString& file) const;

private:
    [[nodiscard]] bool NeedsDefaultExtension(const Core::CCharString& path) const;

    std::unique_ptr<CFilePanel> m_panel;
    std::unique_ptr<std::vector<Core::CCharString>> m_allowedTypes;
    Core::CCharString m_defaultFolder;
    Core::CCharString m_defaultPath;
    Core::CCharString m_defaultExtension;
    std::string m_typesDescription;
    bool m_openBundles = true;
};

// Null for an empty string: the panels take empty values as absent.
[[nodiscard]] inline const char* NullWhenEmpty(const Core::CCharString& text)
{
    return text.IsEmpty() ? nullptr : text.GetString();
}

} // namespace Vesk::GUI::Dialogs
