#pragma once
// Answers the system file and colour panels while alive, as a person would: each file panel is
// recorded (the folder and file it starts with, its title) and then answered by the next queued
// choice (a path, or cancel when the queue is empty); each colour panel goes to a function.
// Main thread.
#include <deque>
#include <functional>
#include <string>

#include "framework/gui/dialogs/CColorPanel.h"
#include "framework/gui/dialogs/CFilePanel.h"
#include "framework/gui/dialogs/ISystemPanelScript.h"

namespace Vesk::TestSupport {

class CScriptedPanels : public GUI::Dialogs::ISystemPanelScript {
public:
    CScriptedPanels() { GUI::Dialogs::SetSystemPanelScript(this); }
    ~CScriptedPanels() override { GUI::Dialogs::SetSystemPanelScript(nullptr); }
    CScriptedPanels(const CScriptedPanels&) = delete;
    CScriptedPanels& operator=(const CScriptedPanels&) = delete;

    void RunFilePanel(GUI::Dialogs::CFilePanel& panel) override
    {
        ++filePanels;
        seenFolder = panel.GetDirectory();
        seenFile = panel.GetFileName();
        seenTitle = panel.GetTitle();
        seenSave = panel.IsSavePanel();
        seenPackagesAsFolders = panel.GetTreatsFilePackagesAsDirectories();
        if (choices.empty()) {
            panel.Cancel();
            return;
        }
        const std::string choice = choices.front();
        choices.pop_front();
        panel.Choose(choice.c_str());
    }
    void RunColorPanel(GUI::Dialogs::CColorPanel& panel) override
    {
        ++colorPanels;
        if (onColor)
            onColor(panel);
        else
            panel.Close();
    }

    std::deque<std::string> choices;
    std::function<void(GUI::Dialogs::CColorPanel&)> onColor;
    int filePanels = 0;
    int colorPanels = 0;
    std::string seenFolder;
    std::string seenFile;
    std::string seenTitle;
    bool seenSave = false;
    bool seenPackagesAsFolders = false;
};

} // namespace Vesk::TestSupport
