#pragma once
// The list of a file panel's folder: the parent folder (".."), the sub-folders, then the files the
// filter lets through, each sorted by name; hidden entries (a leading '.') are left out. A click
// selects an entry, a second click on it (or Return) opens it: a folder is entered, a file chosen;
// the arrow keys move the selection and the wheel scrolls, the selection kept in sight. Main
// thread.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "framework/gui/CWidget.h"
#include "framework/gui/controls/CControlInput.h"

namespace Vesk::GUI::Dialogs {

class CFileBrowserList : public CWidget, Widgets::IControlInputHandler {
public:
    static constexpr double kRowHeight = 20.0;
    static constexpr int kShownRows = 12;
    // The most entries listed: a folder of more shows its first ones.
    static constexpr size_t kMaxEntries = 10000;

    struct SEntry {
        std::string name;
        bool folder = false;
    };

    CFileBrowserList();
    ~CFileBrowserList() override;

    bool CreateInWidget(IWidget* parent) override;
    // Lists the folder with the files whose extension is one of these (empty: every file).
    void ShowFolder(const std::string& folder, const std::vector<std::string>& extensions);
    [[nodiscard]] const std::string& GetFolder() const { return m_folder; }
    [[nodiscard]] const std::vector<SEntry>& GetEntries() const { return m_entries; }
    [[nodiscard]] int GetSelected() const { return m_selected; }
    // Selects the entry (-1: none), scrolled into sight; a file's name goes to OnSelectFile.
    void Select(int index);
    // What the entry opens: a folder is entered (OnEnterFolder), a file chosen (OnChooseFile).
    void Open(int index);

    // Called with a folder's path, a file's name, and a file's path.
    std::function<void(const std::string&)> onEnterFolder;
    std::function<void(const std::string&)> onSelectFile;
    std::function<void(const std::string&)> onChooseFile;

    IMouseTarget* GetMouseTarget() override { return &m_input; }
    IKeyboardTarget* GetKeyboardTarget() override { return &m_input; }
    void OnDraw(const Native::ViewDrawContext& context) override;

private:
    void OnPress(const Core::C2DPoint& point) override;
    void OnDrag(const Core::C2DPoint&) override {}
    void OnRelease(const Core::C2DPoint&) override {}
    bool OnWheel(int delta) override;
    bool ClaimsKey(const IKeyEvent& event) override;
    void OnKey(const IKeyEvent& event, bool down) override;
    void ScrollTo(int firstRow);
    [[nodiscard]] std::string PathOf(int index) const;

    std::string m_folder;
    std::vector<SEntry> m_entries;
    int m_selected = -1;
    int m_firstRow = 0;
    int m_lastPressed = -1;
    std::chrono::steady_clock::time_point m_lastPress;
    Widgets::CControlInput m_input{*this};
};

} // namespace Vesk::GUI::Dialogs
